#pragma once
// Captions of the entree's category and equipment boxes in the cookbook.
#include <array>

// Captions of the category (1..14) and equipment (1..7) boxes; [0] unused.
extern const std::array<const char *, 15> kCategoryBoxCaption;
extern const std::array<const char *, 8> kEquipmentBoxCaption;
