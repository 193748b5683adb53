#pragma once
// Lists of records for the windows' drop-downs: one entry per record, its
// shown text and its list position (the item data).
#include "catalogue.h"

#include <QString>
#include <array>
#include <cstdint>
#include <vector>

struct ListEntry {
    QString text;
    int16_t pos = 0;
};
using EntryList = std::vector<ListEntry>;

// The entree categories as the category lists name them: 1..14 are the
// entree category flags, 15 the crock-pot entrees; [0] is unused.
extern const std::array<const char *, 16> kEntreeCategoryList;
constexpr int kCrockPotCategory = 15;

// The entree belongs to category 1..15 of that list.
bool inEntreeCategory(const Catalogue &cat, int id, int category);

// How an entree is shown in a list: by name, or by its list label
// (name, grades and days since cooked).
enum class EntreeText { Name, Label };

// The entrees in list order for which keep(record ID) holds.
template <typename Keep> EntryList entreeList(const Catalogue &cat, EntreeText shown, Keep keep)
{
    EntryList out;
    out.reserve(size_t(std::max(0, cat.gLastEntreePos - kFirstEntreePos + 1)));
    for (int p = kFirstEntreePos; p <= cat.gLastEntreePos; ++p) {
        const int id = cat.gAlphaID[p];
        if (keep(id))
            out.push_back({shown == EntreeText::Name ? cat.gName[id] : cat.gEntreeLabel[id], int16_t(p)});
    }
    return out;
}

inline EntryList allEntrees(const Catalogue &cat, EntreeText shown)
{
    return entreeList(cat, shown, [](int) { return true; });
}

inline EntryList entreesOfCategory(const Catalogue &cat, EntreeText shown, int category)
{
    return entreeList(cat, shown, [&](int id) { return inEntreeCategory(cat, id, category); });
}
