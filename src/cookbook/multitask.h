#pragma once
// The multi-recipe tool's choice of up to six recipes and its question
// "which of them use this ingredient, and how much".
#include "catalogue/entree_lists.h"

#include <QString>
#include <QStringList>
#include <QVector>
#include <array>
#include <cstdint>

struct Catalogue;

constexpr int kMaxRecipes = 6;

struct MultiTaskChoice {
    int nextSlot = 1;                      // the next recipe slot, 1..7
    std::array<int, kMaxRecipes + 1> recipePos{};   // [1..6] list positions
    std::array<float, kMaxRecipes + 1> multiple{};  // [1..6]

    bool full() const { return nextSlot > kMaxRecipes; }
    int count() const { return nextSlot - 1; }
    // Adds a recipe; refused (false) once six are chosen.
    bool add(int pos, float mult);
};

// The ingredients (not spices) used by at least one chosen recipe, once
// each, in list order; entries carry the ingredient's list position.
EntryList SearchableIngredients(const Catalogue &cat, const MultiTaskChoice &choice);

// The amount of one line as the search results show it: "2 cup",
// "Two 12-oz cans", "[2.5]   12-oz cans".
QString SearchAmountText(const QString &amount, const QString &unit);

// One item per line of a chosen recipe that uses the record id:
// "Name: 2 cup" or "Name: (1.5X ) 2 cup".
QStringList SearchResults(const Catalogue &cat, const MultiTaskChoice &choice, int id);
