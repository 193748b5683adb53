#pragma once
// A small database for the ingredient and spice editors' tests: a few
// ingredients and spices, three entrees that use butter (5001), store
// sections and lookup lists; and a count of the commits made on any
// connection.
#include "fixture.h"
#include "catalogue/catalogue.h"

#include <gtest/gtest.h>

namespace kitchen {

constexpr int kButter = 5001, kFlour = 5002, kMilk = 5003, kSalt = 26001, kPepper = 26002;
constexpr int kToast = 10001, kCake = 10002, kSauce = 10003, kSalad = 10004;

// Fills db with the kitchen (before the load).
void fill(TestDb &db);

// Adds an entree with lines {amount, unit, item}.
struct Line { const char *amount; const char *unit; int item; };
void addEntree(TestDb &db, int id, const QString &name, std::initializer_list<Line> lines, double servingSize = 1,
               int totalServings = 1);

// Adds count entrees of one line, named prefix and a number, in one operation.
void addEntrees(TestDb &db, int firstID, int count, const QString &prefix, Line line);

// Commits made by every connection since reset().
int commits();
void resetCommits();

} // namespace kitchen
