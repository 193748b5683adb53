#pragma once
// The entree lists of the cookbook and the multi-recipe tool, and the
// captions of the entree's category and equipment boxes.
#include <QString>
#include <QVector>
#include <array>

struct Catalogue;

// One list entry: the shown text and the entree's list position.
struct EntreeEntry {
    QString name;
    int pos = 0;
};

// Every entree in list order.
QVector<EntreeEntry> AllEntrees(const Catalogue &cat);
// Entrees of category c (1..14), or with the crock-pot flag for c = 15.
QVector<EntreeEntry> EntreesOfCategory(const Catalogue &cat, int c);

// The category drop-down: items 1..14 are the entree categories, 15 the
// crock-pot entrees (the cookbook only). Element 0 unused.
extern const std::array<const char *, 16> kCategoryItems;
constexpr int kCrockPotItem = 15;

// Captions of the category (1..14) and equipment (1..7) boxes.
extern const std::array<const char *, 15> kCategoryBoxCaption;
extern const std::array<const char *, 8> kEquipmentBoxCaption;
