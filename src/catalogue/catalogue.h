#pragma once
// The in-memory catalogue: one array per database field, indexed by record
// ID (0..30000), the alphabetical position lists and the lookup lists. It is
// filled once per run by the loader and patched in place by the windows that
// change records. An array holds room only for the kinds of record that
// have its field (an ingredient's brand, an entree's grades).
#include <QString>
#include <QVariant>
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

constexpr int kMaxRecordID = 30000;
constexpr int kRecordSlots = kMaxRecordID + 1;
constexpr int kMaxLines = 24;          // lines per entree
constexpr int kEntreeCats = 14;
constexpr int kScratchEntreeID = 30000; // the entree editor's record for an entree being added
// The record IDs of the kinds: ingredients 0..9999, entrees 10000..24999,
// spices 25000..29999. No addition or synchronization gives 30000, the
// scratch record; a spice stored there by an earlier version still loads,
// and the two never meet: the scratch record lives in the entree-only
// arrays, which a spice leaves alone, and is never written to the file.
constexpr int kLastIngredientID = 9999, kFirstEntreeID = 10000, kLastEntreeID = 24999;
constexpr int kFirstSpiceID = 25000, kLastSpiceID = kScratchEntreeID - 1;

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
// The entree field of line k's part 0..4: "Ingredient Grocery k",
// "Ingredient Serving k", "Ingredient Unit k", "Ingredient Name k",
// "Ingredient k".
QString linePartField(int part, int line);

// Entree lines: gEntreeIngr(ID, k, part), k = 1..24, part 0 grocery
// category, 1 amount, 2 unit, 3 the line's text, 4 item record ID (see the
// loader). Every reader goes through operator() or item(), every writer
// through set(), so the storage behind them is free to change. Reading a
// line that was never written gives the empty text.
//
// Storage: each line is five cells of four bytes; a cell holds either a
// whole number (when its text is exactly that number written plainly) or
// the place of a text kept in the lines' own append-only text blocks. A text
// is kept once however many cells hold it (the amounts and units repeat
// across thousands of lines); the line's own text (part 3), read only to be
// shown, is kept apart in 8 bits where it can be. A record holds room only
// for its lines 1..n (line 0 is kept aside, for the rare writer of it), and
// the table over the record IDs is made on first use.
//
// At start-up the lines may be read after the rest of the catalogue: until
// then every reader and writer first waits for them (see awaitLines).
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
    // The five parts of the line.
    Line line(int id, int line) const;
    void set(int id, int line, int part, const QString &value);
    // The line's item record ID: readItem of the line's part 4, the reading
    // every part of the program uses (a line never written reads as the
    // empty text, 0). Whole scans of the lines read it: a plain number is
    // read here at once.
    int item(int id, int line) const
    {
        ready();
        if (m_records && unsigned(id) <= unsigned(kMaxRecordID) && line >= 1) {
            const Record &r = m_records[size_t(id)];
            if (r.made && line <= r.lines) {
                const Cell c = cellsAt(r.first)[4 * size_t(r.lines) + size_t(line - 1)];
                if ((c & kKind) == kNumber) {
                    const int v = int32_t(c << 2) >> 2;
                    return v >= 0 && v <= kMaxRecordID ? v : -1;
                }
            }
        }
        return itemText(id, line);
    }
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

    // The lines are still to be read: the first reader or writer runs
    // readLines (once) before it goes on. readLines fills the lines through
    // the writers above; what it throws reaches that reader.
    void awaitLines(std::function<void()> readLines);

    // Bytes held (the record table, the lines and the text blocks).
    size_t bytesUsed() const;

private:
    // A cell: 0 is the empty text; otherwise the top two bits say what the
    // other 30 hold.
    using Cell = uint32_t;
    static constexpr uint32_t kKind = 3u << 30, kValue = ~kKind;
    static constexpr uint32_t kLong = 0;        // value k > 0: m_long[k - 1]
    static constexpr uint32_t kNumber = 1u << 30; // value: the number, 30-bit two's complement
    static constexpr uint32_t kWide = 2u << 30;   // value: place in the wide blocks
    static constexpr uint32_t kNarrow = 3u << 30; // value: place in the 8-bit blocks
    static constexpr int kParts = 5, kNarrowPart = 3;
    // A record's lines 1..lines: lines * kParts cells in a row in the cell
    // blocks, from `first` (block * kCellBlock + offset), part by part (the
    // items of a record's lines lie together for the scans of every line).
    struct Record {
        uint32_t first = 0;
        uint8_t lines = 0;
        bool made = false;
    };
    static constexpr size_t kCellBlock = size_t(1) << 16;

    void ready() const
    {
        if (m_pending) [[unlikely]]
            readPending();
    }
    void readPending() const;
    Cell *cell(int id, int line, int part);
    const Cell *find(int id, int line, int part) const;
    Cell *cellsAt(uint32_t first) const { return m_cellBlocks[first / kCellBlock].get() + first % kCellBlock; }
    int itemText(int id, int line) const;
    Cell textCell(const char16_t *p, size_t n, int part);
    Cell wideCell(const char16_t *p, size_t n);
    Cell narrowCell(const char *p, size_t n);
    static bool numberCell(long long v, Cell *c);
    QStringView wideAt(uint32_t at) const;
    QString narrowAt(uint32_t at) const;

    std::unique_ptr<Record[]> m_records; // over the record IDs, made on first use
    std::vector<std::unique_ptr<Cell[]>> m_cellBlocks;
    size_t m_cellsUsed = 0; // cells used in the last cell block
    std::map<int, std::array<Cell, kParts>> m_lineZero;
    // The wide texts, each once: its length, then its characters; m_shared
    // finds a text already kept (open addressing over places + 1).
    std::vector<std::unique_ptr<char16_t[]>> m_wide;
    size_t m_wideUsed = 0, m_wideRoom = 0; // in the last block
    std::vector<uint32_t> m_shared;
    size_t m_sharedCount = 0;
    // The 8-bit texts: the length (one byte below 0x80, else two), then the bytes.
    std::vector<std::unique_ptr<char[]>> m_narrow;
    size_t m_narrowUsed = 0, m_narrowRoom = 0;
    size_t m_blockBytes = 0; // the text blocks' sizes
    std::vector<QString> m_long; // texts too long for the blocks
    mutable std::function<void()> m_pending;
};

// A per-record array: indexed by record ID like an array over 0..30000, or
// holding room only for the IDs First..Last of the kinds whose field it is.
// Any other ID reads as the initial value (0, False, the empty text, no
// value), as a record of another kind reads a field its kind lacks; a value
// written at such an ID is kept aside (the entree editor's scratch entree
// 30000, or a record stored outside its kind's range).
template <typename T, int First = 0, int Last = kMaxRecordID> class RecordArray {
public:
    RecordArray() : m_values(new T[kCount]()) {}
    const T &operator[](size_t id) const
    {
        if (kWhole || id - kFirst < kCount) [[likely]]
            return m_values[id - kFirst];
        return aside(id);
    }
    T &operator[](size_t id)
    {
        if (kWhole || id - kFirst < kCount) [[likely]]
            return m_values[id - kFirst];
        if (!m_aside)
            m_aside = std::make_unique<std::unordered_map<size_t, T>>();
        return (*m_aside)[id];
    }
    // The IDs it is indexed by, 0..30000.
    static constexpr size_t size() { return kRecordSlots; }

private:
    static constexpr size_t kFirst = size_t(First), kCount = size_t(Last - First + 1);
    // Room for every record ID: an index is used as it is, as in a plain array.
    static constexpr bool kWhole = First == 0 && Last == kMaxRecordID;
    const T &aside(size_t id) const
    {
        static const T initial{};
        if (m_aside) {
            const auto it = m_aside->find(id);
            if (it != m_aside->end())
                return it->second;
        }
        return initial;
    }
    std::unique_ptr<T[]> m_values;
    std::unique_ptr<std::unordered_map<size_t, T>> m_aside;
};

struct Catalogue {
    // Arrays over every record ID, over the ingredients' IDs and over the entrees'.
    template <typename T> using PerRecord = RecordArray<T>;
    template <typename T> using PerIngredient = RecordArray<T, 0, kLastIngredientID>;
    template <typename T> using PerEntree = RecordArray<T, kFirstEntreeID, kLastEntreeID>;

    // Per record (index = record ID).
    PerRecord<QString> gName, gListName;
    PerRecord<float> gServingSize;
    PerRecord<QString> gServingUnit;
    PerRecord<int16_t> gServings;
    PerRecord<int16_t> gCalories, gCaloriesFromFat, gCaloriesFromMCT;
    // The 24 Single nutrients: gNutrient[nFat][id] and so on; the named
    // references below are the same arrays.
    std::array<PerRecord<float>, kNutrientCount> gNutrient; // over every record ID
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

    PerRecord<bool> gMayEat;
    PerRecord<int16_t> gFoodType;

    // Ingredients only.
    PerIngredient<QString> gBrand, gUnitDef, gContainer, gUPC;
    PerIngredient<bool> gKanbanYN;
    PerIngredient<std::array<QVariant, 3>> gKanban; // [1] min, [2] max
    PerIngredient<std::array<QString, 4>> gSpecialOption; // [1..3]
    PerIngredient<bool> gLiquid;
    PerIngredient<float> gCupToGram;
    PerIngredient<bool> gYN2;
    PerIngredient<std::array<bool, 6>> gCategory; // [0..5]

    // Entrees only.
    PerEntree<int16_t> gNumIngr;
    EntreeLines gEntreeIngr;
    PerEntree<std::array<QString, 6>> gInstructions; // [1..5]
    PerEntree<bool> gCrockPot, gNuWave, gForeman, gMarinade, gStove, gMicrowave, gOven;
    PerEntree<std::array<int16_t, 3>> gEntreeTime; // [1] prep, [2] total
    PerEntree<std::array<bool, kEntreeCats + 1>> gEntreeCat;
    PerEntree<std::array<QString, 3>> gGrade; // [1], [2]
    PerEntree<std::array<int16_t, 4>> gLastMade; // [1] month [2] day [3] year
    PerEntree<int32_t> gDaysSince;
    PerEntree<QString> gEntreeLabel;

    // Positions.
    std::vector<int16_t> gAlphaID = std::vector<int16_t>(kRecordSlots);  // by list position
    std::vector<int16_t> gAlphaPos = std::vector<int16_t>(kRecordSlots); // by record ID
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
