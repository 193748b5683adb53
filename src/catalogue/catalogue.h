#pragma once
// The in-memory catalogue: one array per database field, indexed by record
// ID (0..30000), the alphabetical position lists and the lookup lists. It is
// filled once per run by the loader and patched in place by the windows that
// change records.
#include <QString>
#include <QVariant>
#include <array>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

constexpr int kMaxRecordID = 30000;
constexpr int kRecordSlots = kMaxRecordID + 1;
constexpr int kMaxLines = 24;          // lines per entree
constexpr int kEntreeCats = 14;
constexpr int kScratchEntreeID = 30000; // the entree editor's record for an entree being added

// Position ranges of the three kinds.
constexpr int kFirstIngrPos = 1, kLastIngrPosMax = 10000;
constexpr int kFirstEntreePos = 10001, kLastEntreePosMax = 25000;
constexpr int kFirstSpicePos = 25001, kLastSpicePosMax = 30000;

// The 24 Single nutrients of the nutrient record, in its order.
enum Nutrient : int {
    nFat, nSatFat, nCarbs, nProtein, nFiber, nSugars, nCholesterol, nSodium, nPotassium,
    nVitA, nVitB, nVitB12, nVitC, nVitD, nCalcium, nFolate, nIron, nRiboflavin, nZinc,
    nMagnesium, nThiamin, nNiacin, nPhosphorous, nCopper,
    kNutrientCount
};
// Database field of each nutrient, spelled as the database spells it.
extern const std::array<const char *, kNutrientCount> kNutrientField;
// The box that shows each nutrient in the recipe windows (the cookbook and
// the entree editor): its object name and its caption.
struct NutrientBox {
    const char *name, *caption;
};
extern const std::array<NutrientBox, kNutrientCount> kNutrientBox;
// The 14 entree category fields, "Entree Beef" .. "Entree Misc".
extern const std::array<const char *, kEntreeCats + 1> kEntreeCatField; // [0] unused
// The seven cooking-equipment fields in the order the loader reads them.
extern const std::array<const char *, 7> kEquipmentField;
// The six ingredient food categories, 0 "Other" .. 5 "Liquids, ...".
extern const std::array<const char *, 6> kFoodCategoryName;

// Entree lines: gEntreeIngr(ID, k, part), k = 1..24, part 0 grocery
// category, 1 amount, 2 unit, 3 the line's text, 4 item record ID (see the
// loader). Every reader goes through operator() or item(), every writer
// through set(), so the storage behind them is free to change. Reading a
// line that was never written gives the empty text.
//
// Storage: each line is five small cells; a cell holds either a whole
// number (when its text is exactly that number written plainly) or a view
// of text kept in the lines' own append-only text blocks. The line's own
// text (part 3), read only to be shown, is kept in 8 bits where it can be. A record holds
// room only for the lines it has, and the table over the record IDs is made
// on first use.
class EntreeLines {
public:
    // The five parts of one line, as callers pass a whole line around.
    using Line = std::array<QString, 5>;

    EntreeLines();
    ~EntreeLines();
    EntreeLines(const EntreeLines &) = delete;
    EntreeLines &operator=(const EntreeLines &) = delete;

    // Line 0..24, part 0..4.
    QString operator()(int id, int line, int part) const;
    void set(int id, int line, int part, const QString &value);
    // The line's item record ID: readItem of the line's part 4, the reading
    // every part of the program uses (a line never written reads as the
    // empty text, 0).
    int item(int id, int line) const;
    // Makes room for lines 1..count of a record in one step.
    void reserve(int id, int count);

    // The one reading of a stored item reference: leading blanks, then a
    // whole number 0..30000 ("12", " 12"); anything else is read as a typed
    // number ("12.5" and "+12" are 12, "12abc" is 12, text with no number
    // and the empty text are 0), rounded half to even. -1 when the number
    // is outside 0..30000 ("-7", "40000", "1e999").
    static int readItem(QStringView text);
    static int readItem(std::string_view utf8);

    // The loader's writers: a part from the stored UTF-8 text, and a part
    // that is a whole number.
    void setUtf8(int id, int line, int part, std::string_view utf8);
    void setNumber(int id, int line, int part, int value);

    // Bytes held (the record table, the lines and the text blocks).
    size_t bytesUsed() const;

private:
    // Six bytes: the position (or the number) is kept as two halves.
    struct Cell {
        uint16_t lo = 0, hi = 0; // text: position in the blocks; number: the value
        uint16_t len = 0;        // text length, or kNumber
        Cell() = default;
        Cell(uint32_t a, uint16_t n) : lo(uint16_t(a)), hi(uint16_t(a >> 16)), len(n) {}
        uint32_t at() const { return uint32_t(lo) | (uint32_t(hi) << 16); }
    };
    static constexpr uint16_t kNumber = 0xFFFF, kLong = 0xFFFE; // kLong: at = index in m_long
    static constexpr uint16_t kNarrow = 0x8000; // len = kNarrow + length: 8-bit text
    static constexpr size_t kMaxCellText = 0x7FFD, kNarrowPart = 3;
    static constexpr size_t kParts = 5;
    // A record's lines 0..lines: (lines + 1) * kParts cells in a row in the
    // cell blocks, from `first` (block * kCellBlock + offset).
    struct Record {
        uint32_t first = 0;
        uint8_t lines = 0;
        bool made = false;
    };
    static constexpr size_t kCellBlock = size_t(1) << 16;
    Cell *cell(int id, int line, int part);
    const Cell *find(int id, int line, int part) const;
    Cell *cellsAt(uint32_t first) const;
    Cell textCell(const char16_t *p, size_t n, int part);
    char16_t *room(size_t n, uint32_t *at);
    char *narrowRoom(size_t n, uint32_t *at);
    const char16_t *textAt(uint32_t at) const;
    const char *narrowAt(uint32_t at) const;

    std::unique_ptr<Record[]> m_records; // over the record IDs, made on first use
    std::vector<std::unique_ptr<Cell[]>> m_cellBlocks;
    size_t m_cellsUsed = 0;                 // cells used in the last cell block
    std::vector<std::unique_ptr<char16_t[]>> m_blocks;
    size_t m_used = 0;                      // characters used in the last block
    std::vector<std::unique_ptr<char[]>> m_narrowBlocks;
    size_t m_narrowUsed = 0;
    std::vector<QString> m_long;            // texts too long for a cell
};

struct Catalogue {
    template <typename T> using PerRecord = std::vector<T>;
    template <typename T> static PerRecord<T> dense() { return PerRecord<T>(kRecordSlots); }

    // Per record (index = record ID).
    PerRecord<QString> gName = dense<QString>(), gListName = dense<QString>();
    PerRecord<float> gServingSize = dense<float>();
    PerRecord<QString> gServingUnit = dense<QString>();
    PerRecord<int16_t> gServings = dense<int16_t>();
    PerRecord<int16_t> gCalories = dense<int16_t>(), gCaloriesFromFat = dense<int16_t>(),
                       gCaloriesFromMCT = dense<int16_t>();
    // The 24 Single nutrients: gNutrient[nFat][id] and so on; the named
    // references below are the same arrays.
    std::array<PerRecord<float>, kNutrientCount> gNutrient = [] {
        std::array<PerRecord<float>, kNutrientCount> a;
        for (auto &v : a) v = dense<float>();
        return a;
    }();
    PerRecord<float> &gFat = gNutrient[nFat], &gSatFat = gNutrient[nSatFat], &gCarbs = gNutrient[nCarbs],
                     &gProtein = gNutrient[nProtein], &gFiber = gNutrient[nFiber], &gSugars = gNutrient[nSugars],
                     &gCholesterol = gNutrient[nCholesterol], &gSodium = gNutrient[nSodium],
                     &gPotassium = gNutrient[nPotassium], &gVitA = gNutrient[nVitA], &gVitB = gNutrient[nVitB],
                     &gVitB12 = gNutrient[nVitB12], &gVitC = gNutrient[nVitC], &gVitD = gNutrient[nVitD],
                     &gCalcium = gNutrient[nCalcium], &gFolate = gNutrient[nFolate], &gIron = gNutrient[nIron],
                     &gRiboflavin = gNutrient[nRiboflavin], &gZinc = gNutrient[nZinc],
                     &gMagnesium = gNutrient[nMagnesium], &gThiamin = gNutrient[nThiamin],
                     &gNiacin = gNutrient[nNiacin], &gPhosphorous = gNutrient[nPhosphorous],
                     &gCopper = gNutrient[nCopper];

    PerRecord<bool> gMayEat = dense<bool>();
    PerRecord<int16_t> gFoodType = dense<int16_t>();
    PerRecord<QString> gBrand = dense<QString>(), gUnitDef = dense<QString>(), gContainer = dense<QString>(),
                       gUPC = dense<QString>();
    PerRecord<bool> gKanbanYN = dense<bool>();
    PerRecord<std::array<QVariant, 3>> gKanban = dense<std::array<QVariant, 3>>(); // [1] min, [2] max
    PerRecord<std::array<QString, 4>> gSpecialOption = dense<std::array<QString, 4>>(); // [1..3]
    PerRecord<bool> gLiquid = dense<bool>();
    PerRecord<float> gCupToGram = dense<float>();
    PerRecord<bool> gYN2 = dense<bool>();
    PerRecord<std::array<bool, 6>> gCategory = dense<std::array<bool, 6>>(); // [0..5]

    // Entrees.
    PerRecord<int16_t> gNumIngr = dense<int16_t>();
    EntreeLines gEntreeIngr;
    PerRecord<std::array<QString, 6>> gInstructions = dense<std::array<QString, 6>>(); // [1..5]
    PerRecord<bool> gCrockPot = dense<bool>(), gNuWave = dense<bool>(), gForeman = dense<bool>(),
                    gMarinade = dense<bool>(), gStove = dense<bool>(), gMicrowave = dense<bool>(),
                    gOven = dense<bool>();
    PerRecord<std::array<int16_t, 3>> gEntreeTime = dense<std::array<int16_t, 3>>(); // [1] prep, [2] total
    PerRecord<std::array<bool, kEntreeCats + 1>> gEntreeCat = dense<std::array<bool, kEntreeCats + 1>>();
    PerRecord<std::array<QString, 3>> gGrade = dense<std::array<QString, 3>>(); // [1], [2]
    PerRecord<std::array<int16_t, 4>> gLastMade = dense<std::array<int16_t, 4>>(); // [1] month [2] day [3] year
    PerRecord<int32_t> gDaysSince = dense<int32_t>();
    PerRecord<QString> gEntreeLabel = dense<QString>();

    // Positions.
    std::vector<int16_t> gAlphaID = dense<int16_t>();  // by list position
    std::vector<int16_t> gAlphaPos = dense<int16_t>(); // by record ID
    int16_t gLastIngrPos = 0, gLastEntreePos = 10000, gLastSpicePos = 25000;
    std::array<int16_t, 4> gMaxStockID{};

    // Lookup lists (positions from 1).
    std::array<QString, 201> gFoodCatName;
    int16_t gNumFoodCats = 0;
    std::array<QVariant, 1001> gGroceryCatID;
    std::array<QString, 1001> gGroceryCatDesc; // by category number
    int16_t gNumGroceryCats = 0;
    std::array<QString, 201> gSI;
    int16_t gNumSI = 0;
    std::array<QString, 201> gSD;
    int16_t gNumSD = 0;

    // The days filter: entrees cooked within this many days are hidden by the
    // food picker's recency filter.
    int16_t gRecentDays = 0;

    // Helpers over the arrays above.
    bool isEntreeID(int id) const { return id >= 10000 && id < 25000; }
    // The entree's list label: name (grade 1, grade 2) - N days.
    void rebuildEntreeLabel(int id);

    Catalogue() = default;
    Catalogue(const Catalogue &) = delete;
    Catalogue &operator=(const Catalogue &) = delete;
};
