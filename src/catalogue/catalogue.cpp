#include "catalogue.h"

#include <algorithm>
#include <stdexcept>
#include "platform/numbers.h"

// Listed in the same order as kNutrientBox, so one index selects both a field and its box.
const std::array<const char *, kNutrientCount> kNutrientField = {
    "Fat", "Saturated Fat Grams", "Total Carbohydrates grams", "Protein grams", "Fiber Grams",
    "Sugars grams", "Cholesterol Grams", "Sodium Grams", "Potassium Grams", "Vitamin A percentage",
    "Vitamin B percentage", "Vitamin B12 percentage", "Vitamin C percentage", "Vitamin D percentage",
    "Calcium percentage", "Folate percentage", "Iron percentage", "Riboflavin percentage",
    "Zinc Percentage", "Magnesium Percentage", "Thiamin Percentage", "Niacin Percentage",
    "Phosporous Percentage", "Copper Percentage"};

// Each entry pairs a box's object name with its caption; entry i belongs to kNutrientField[i].
const std::array<NutrientBox, kNutrientCount> kNutrientBox = {{
    {"txtTotalFat", "Total Fat"},     {"txtSatFat", "Sat. Fat"},       {"txtCarbs", "Carbs"},
    {"txtProtein", "Protein"},        {"txtFiber", "Fiber"},           {"txtSugars", "Sugars"},
    {"txtCholesterol", "Cholesterol"}, {"txtSodium", "Sodium"},        {"txtPotassium", "Potassium"},
    {"txtVitA", "Vitamin A"},         {"txtVitB", "Vitamin B6"},       {"txtVitB12", "Vitamin B12"},
    {"txtVitC", "Vitamin C"},         {"txtVitD", "Vitamin D"},        {"txtCalcium", "Calcium"},
    {"txtFolate", "Folate"},          {"txtIron", "Iron"},             {"txtRiboflavin", "Riboflavin"},
    {"txtZinc", "Zinc"},              {"txtMagnesium", "Magnesium"},   {"txtThiamin", "Thiamin"},
    {"txtNiacin", "Niacin"},          {"txtPhosphorous", "Phosphorous"}, {"txtCopper", "Copper"},
}};

// Entry 0 is an empty name, so the kEntreeCats categories are numbered from 1.
const std::array<const char *, kEntreeCats + 1> kEntreeCatField = {
    "", "Entree Beef", "Entree Chicken", "Entree Seafood", "Entree Pork", "Entree Starchy Carb",
    "Entree Lean Carb", "Entree Soup", "Entree Breakfast", "Entree Desert", "Entree Unhealthy",
    "Entree Appetizer", "Entree Drink", "Entree Bread", "Entree Misc"};

const std::array<const char *, 7> kEquipmentField = {"Crock Pot", "Nu Wave", "Foreman", "Marinade",
                                                     "Stove", "Oven", "Microwave"};

// Joins a part prefix (parts 0 to 4) and a line number: linePartField(3, 12) gives "Ingredient
// Name 12"; a part outside 0..4 makes at() throw std::out_of_range.
QString linePartField(int part, int line)
{
    static const std::array<const char *, 5> prefix = {"Ingredient Grocery ", "Ingredient Serving ",
                                                       "Ingredient Unit ", "Ingredient Name ", "Ingredient "};
    return QString::fromLatin1(prefix.at(size_t(part))) + QString::number(line);
}

const std::array<const char *, 6> kFoodCategoryName = {
    "Other", "Meat, Egg, Fish, or Dairy", "Bread, Grain, Flour, Cereal, Beans, or Rice",
    "Fruit or Vegetable", "Oil, Nuts, Butter, or Fat", "Liquids, Juice, Soup, Dressing, or Sauce"};

namespace {

// An address is its block index shifted left by these bits, with the offset in the low 20 bits.
constexpr int kBlockBits = 20;
constexpr size_t kBlockChars = size_t(1) << kBlockBits; // characters per text block
// The narrow two-byte length head has 15 bits, so 0x7FFF is the longest text a block stores.
constexpr size_t kMaxBlockText = 0x7FFF;                 // longer texts are kept on their own
// The signed 30-bit range of a number cell, -536870912 to 536870911; larger numbers are stored as
// text.
constexpr long long kMinNumber = -(1LL << 29), kMaxNumber = (1LL << 29) - 1; // what a cell holds

// Plain whole numbers written as QString::number writes them, so that the
// number gives back the very same text.
bool plainNumber(const char16_t *p, size_t n, long long *value)
{
    // Ten characters are a sign and nine digits or ten digits, so v cannot overflow a long long.
    if (n == 0 || n > 10)
        return false;
    size_t i = 0;
    const bool negative = p[0] == u'-';
    if (negative)
        ++i;
    // Rejects a lone "-", leading zeros as in "007", and "-0", none of which QString::number
    // writes; a single "0" passes.
    if (i == n || (p[i] == u'0' && n - i > 1) || (negative && p[i] == u'0'))
        return false;
    long long v = 0;
    for (; i < n; ++i) {
        if (p[i] < u'0' || p[i] > u'9')
            return false;
        v = v * 10 + (p[i] - u'0');
    }
    *value = negative ? -v : v;
    return true;
}

// The texts of small numbers, made once each (the grocery categories and
// item references are read often).
QString numberText(int v)
{
    // Texts of 0 to 1023 are made on first use and then returned again; a null entry marks one not
    // yet made.
    static std::array<QString, 1024> made;
    if (v >= 0 && v < int(made.size())) {
        QString &t = made[size_t(v)];
        if (t.isNull())
            t = QString::number(v);
        return t;
    }
    return QString::number(v);
}

// A new text block of T: each block twice the one before, from 4096 up to
// kBlockChars, and at least n. Returns its size.
template <typename T> size_t addBlock(std::vector<std::unique_ptr<T[]>> &blocks, size_t n)
{
    // With 20 offset bits, the 30-bit address reaches 1024 blocks of each kind.
    if (blocks.size() >= (size_t(1) << (30 - kBlockBits)))
        throw std::length_error("entree line texts"); // a cell's 30 bits address no further
    // Sizes run 4096, 8192 and so on, reaching 1048576 from the ninth block; a larger request n
    // still gets n.
    const size_t size = std::max(n, std::min(kBlockChars, size_t(4096) << std::min<size_t>(blocks.size(), 8)));
    blocks.push_back(std::unique_ptr<T[]>(new T[size]));
    return size;
}

int itemInRange(double d)
{
    // NaN fails both comparisons and gives -1, as does anything outside 0..kMaxRecordID; a value
    // inside is truncated.
    return d >= 0 && d <= kMaxRecordID ? int(d) : -1;
}

size_t hashOf(const char16_t *p, size_t n)
{
    // The 64-bit FNV-1a offset basis and prime; the final xor folds high bits into the low bits
    // that callers mask to a table index.
    size_t h = 1469598103934665603ull;
    for (size_t i = 0; i < n; ++i)
        h = (h ^ p[i]) * 1099511628211ull;
    return h ^ (h >> 29);
}

} // namespace

EntreeLines::EntreeLines() = default;
EntreeLines::~EntreeLines() = default;

int EntreeLines::readItem(QStringView v)
{
    qsizetype i = 0;
    // Spaces, then digits, are read directly: " 42" gives 42, and an empty or all-space view gives
    // 0.
    while (i < v.size() && v[i] == u' ')
        ++i;
    long n = 0;
    bool digits = false;
    for (; i < v.size() && v[i] >= u'0' && v[i] <= u'9'; ++i) {
        n = n * 10 + (v[i].unicode() - u'0');
        digits = true;
        // Stopping here leaves i short of the end, so the number goes to the general path and
        // comes out as -1.
        if (n > kMaxRecordID)
            break;
    }
    if (i == v.size())
        return digits ? int(n) : 0;
    // Anything unusual (a sign, a fraction, an exponent, a long number).
    return itemInRange(num::roundHalfEven(num::val(v.toString())));
}

int EntreeLines::readItem(std::string_view v)
{
    size_t i = 0;
    long n = 0;
    while (i < v.size() && v[i] == ' ')
        ++i;
    // first marks where digits begin, so spaces alone read as 0.
    const size_t first = i;
    // The loop stops once n passes kMaxRecordID, so n never overflows however many digits follow.
    for (; i < v.size() && v[i] >= '0' && v[i] <= '9' && n <= kMaxRecordID; ++i)
        n = n * 10 + (v[i] - '0');
    if (i == v.size())
        return i > first ? (n <= kMaxRecordID ? int(n) : -1) : 0;
    // Anything else, such as "12.5" or non-ASCII text, is decoded from UTF-8 and read by the
    // QStringView overload.
    return readItem(QStringView(QString::fromUtf8(v.data(), qsizetype(v.size()))));
}

void EntreeLines::awaitLines(std::function<void()> readLines) { m_pending = std::move(readLines); }

void EntreeLines::readPending() const
{
    // Taken out first: the reading itself writes through the gated writers.
    const std::function<void()> readLines = std::move(m_pending);
    // A moved-from std::function is valid but unspecified, so clearing it makes certain the reader
    // runs only once.
    m_pending = nullptr;
    readLines();
}

bool EntreeLines::numberCell(long long v, Cell *c)
{
    // Out of range leaves *c untouched and returns false, so callers fall back to text.
    if (v < kMinNumber || v > kMaxNumber)
        return false;
    *c = kNumber | (uint32_t(v) & kValue);
    return true;
}

QStringView EntreeLines::wideAt(uint32_t at) const
{
    // The high bits pick the block and the low 20 bits the length unit that precedes the
    // characters.
    const char16_t *p = m_wide[at >> kBlockBits].get() + (at & (kBlockChars - 1));
    return QStringView(p + 1, qsizetype(p[0]));
}

QString EntreeLines::narrowAt(uint32_t at) const
{
    const auto *p = reinterpret_cast<const unsigned char *>(m_narrow[at >> kBlockBits].get() + (at & (kBlockChars - 1)));
    // A head byte below 0x80 is the length; otherwise its low 7 bits and the next byte form it, so
    // a length of 200 is stored as 0x80, 0xC8.
    if (p[0] < 0x80)
        return QString::fromLatin1(reinterpret_cast<const char *>(p + 1), p[0]);
    return QString::fromLatin1(reinterpret_cast<const char *>(p + 2), ((p[0] & 0x7F) << 8) | p[1]);
}

EntreeLines::Cell EntreeLines::wideCell(const char16_t *p, size_t n)
{
    // Kept once: a text already held is found by its hash.
    if ((m_sharedCount + 1) * 2 > m_shared.size()) {
        // The table stays at most half full: an empty one grows to 1024 slots, and before the
        // 513th text it doubles, every held text rehashed into the new size.
        std::vector<uint32_t> grown(std::max<size_t>(1024, m_shared.size() * 2));
        for (uint32_t s : m_shared)
            if (s) {
                const QStringView t = wideAt(s - 1);
                size_t i = hashOf(reinterpret_cast<const char16_t *>(t.utf16()), size_t(t.size())) & (grown.size() - 1);
                while (grown[i])
                    i = (i + 1) & (grown.size() - 1);
                grown[i] = s;
            }
        m_shared = std::move(grown);
    }
    size_t i = hashOf(p, n) & (m_shared.size() - 1);
    // Linear probing ends at the first free slot; a text equal in length and characters returns
    // its held address.
    for (; m_shared[i]; i = (i + 1) & (m_shared.size() - 1)) {
        const QStringView t = wideAt(m_shared[i] - 1);
        if (size_t(t.size()) == n && std::equal(p, p + n, reinterpret_cast<const char16_t *>(t.utf16())))
            return kWide | (m_shared[i] - 1);
    }
    // The current block's tail is left unused when the text and its length unit do not fit.
    if (m_wide.empty() || m_wideUsed + n + 1 > m_wideRoom) {
        m_wideRoom = addBlock(m_wide, n + 1);
        m_blockBytes += m_wideRoom * sizeof(char16_t);
        m_wideUsed = 0;
    }
    // For example, offset 100 in the third block gives (2 << 20) | 100 = 2097252.
    const uint32_t at = uint32_t(((m_wide.size() - 1) << kBlockBits) | m_wideUsed);
    char16_t *q = m_wide.back().get() + m_wideUsed;
    q[0] = char16_t(n);
    std::copy(p, p + n, q + 1);
    m_wideUsed += n + 1;
    // i is the free slot where the probe ended, so the same text is found here next time.
    m_shared[i] = at + 1;
    ++m_sharedCount;
    return kWide | at;
}

EntreeLines::Cell EntreeLines::narrowCell(const char *p, size_t n)
{
    // Narrow texts are not shared: each write appends a new copy.
    const size_t head = n < 0x80 ? 1 : 2;
    if (m_narrow.empty() || m_narrowUsed + n + head > m_narrowRoom) {
        m_narrowRoom = addBlock(m_narrow, n + head);
        m_blockBytes += m_narrowRoom;
        m_narrowUsed = 0;
    }
    const uint32_t at = uint32_t(((m_narrow.size() - 1) << kBlockBits) | m_narrowUsed);
    char *q = m_narrow.back().get() + m_narrowUsed;
    if (head == 1) {
        q[0] = char(n);
    } else {
        q[0] = char(0x80 | (n >> 8));
        q[1] = char(n & 0xFF);
    }
    std::copy(p, p + n, q + head);
    m_narrowUsed += n + head;
    return kNarrow | at;
}

EntreeLines::Cell EntreeLines::textCell(const char16_t *p, size_t n, int part)
{
    long long v = 0;
    Cell c = 0;
    // An empty text becomes the empty cell and an in-range whole number a number cell; a number
    // out of range falls through, c still zero, to be kept as text.
    if (n == 0 || (plainNumber(p, n, &v) && numberCell(v, &c)))
        return c;
    if (n > kMaxBlockText) {
        m_long.push_back(QString(reinterpret_cast<const QChar *>(p), qsizetype(n)));
        // The cell holds the list size after the push, index plus one, so zero still means empty.
        return kLong | uint32_t(m_long.size());
    }
    // Only kNarrowPart is stored a byte per character, and only when every character is Latin-1.
    if (part == kNarrowPart && std::all_of(p, p + n, [](char16_t ch) { return ch < 0x100; })) {
        std::string bytes(n, '\0');
        for (size_t i = 0; i < n; ++i)
            bytes[i] = char(p[i]);
        return narrowCell(bytes.data(), n);
    }
    return wideCell(p, n);
}

EntreeLines::Cell *EntreeLines::cell(int id, int line, int part)
{
    if (unsigned(id) > unsigned(kMaxRecordID))
        throw std::out_of_range("entree record");
    if (unsigned(line) > unsigned(kMaxLines))
        throw std::out_of_range("entree line");
    if (unsigned(part) >= unsigned(kParts))
        throw std::out_of_range("entree line part");
    if (line == 0)
        return &m_lineZero[id][size_t(part)];
    // A record with no row, or too few lines, gets a row of exactly line lines, with what it held
    // copied over.
    if (!m_records || !m_records[size_t(id)].made || line > m_records[size_t(id)].lines)
        reserve(id, line);
    const Record &r = m_records[size_t(id)];
    return cellsAt(r.first) + size_t(part) * r.lines + size_t(line - 1);
}

const EntreeLines::Cell *EntreeLines::find(int id, int line, int part) const
{
    // Pending lines are read before any lookup, so a reader never finds them missing.
    ready();
    if (unsigned(id) > unsigned(kMaxRecordID))
        throw std::out_of_range("entree record");
    if (unsigned(part) >= unsigned(kParts))
        throw std::out_of_range("entree line part");
    if (line == 0) {
        const auto it = m_lineZero.find(id);
        return it == m_lineZero.end() ? nullptr : &it->second[size_t(part)];
    }
    // A negative line or one past the row gives null rather than throwing; a bad id or part still
    // throws.
    if (!m_records || line < 0)
        return nullptr;
    const Record &r = m_records[size_t(id)];
    if (!r.made || line > r.lines)
        return nullptr;
    return cellsAt(r.first) + size_t(part) * r.lines + size_t(line - 1);
}

void EntreeLines::set(int id, int line, int part, const QString &value)
{
    ready();
    Cell *c = cell(id, line, part);
    *c = textCell(reinterpret_cast<const char16_t *>(value.utf16()), size_t(value.size()), part);
}

void EntreeLines::setUtf8(int id, int line, int part, std::string_view v)
{
    ready();
    Cell *c = cell(id, line, part);
    const size_t n = v.size();
    if (n == 0) {
        *c = 0;
        return;
    }
    // A plain whole number is kept as the number.
    if (n <= 9 && (v[0] != '0' || n == 1)) {
        // Up to nine digits without a leading zero; numberCell refuses those above 536870911,
        // which go on as text, and "007" skips this and is kept as written.
        size_t i = 0;
        int number = 0;
        while (i < n && v[i] >= '0' && v[i] <= '9')
            number = number * 10 + (v[i++] - '0');
        if (i == n && numberCell(number, c))
            return;
    }
    // Plain ASCII needs no decoding.
    if (n <= kMaxBlockText && std::all_of(v.begin(), v.end(), [](char ch) { return static_cast<unsigned char>(ch) < 0x80; })) {
        if (part == kNarrowPart) {
            *c = narrowCell(v.data(), n);
            return;
        }
        // Up to 64 ASCII characters are widened on the stack; longer ones are decoded below.
        char16_t wide[64];
        if (n <= std::size(wide)) {
            for (size_t i = 0; i < n; ++i)
                wide[i] = char16_t(static_cast<unsigned char>(v[i]));
            *c = wideCell(wide, n);
            return;
        }
    }
    // Other text goes through textCell, which also stores a signed number such as "-5" as a
    // number.
    const QString t = QString::fromUtf8(v.data(), qsizetype(n));
    *c = textCell(reinterpret_cast<const char16_t *>(t.utf16()), size_t(t.size()), part);
}

void EntreeLines::setNumber(int id, int line, int part, int value)
{
    ready();
    Cell *c = cell(id, line, part);
    // A value outside the 30-bit range is written as its decimal text.
    if (!numberCell(value, c))
        set(id, line, part, QString::number(value));
}

QString EntreeLines::operator()(int id, int line, int part) const
{
    const Cell *c = find(id, line, part);
    if (!c || *c == 0)
        return QString();
    const uint32_t value = *c & kValue;
    switch (*c & kKind) {
    case kNumber:
        // Shifting left and then right sign-extends the 30-bit value: -1, stored as 0x3FFFFFFF,
        // comes back as -1.
        return numberText(int32_t(value << 2) >> 2);
    case kWide: {
        // A view of the stored characters: the blocks are never changed or
        // freed while the lines exist.
        const QStringView t = wideAt(value);
        return QString::fromRawData(t.data(), t.size());
    }
    case kNarrow:
        return narrowAt(value);
    default:
        return m_long[value - 1];
    }
}

EntreeLines::Line EntreeLines::line(int id, int line) const
{
    Line parts;
    for (int p = 0; p < kParts; ++p)
        parts[size_t(p)] = (*this)(id, line, p);
    return parts;
}

int EntreeLines::itemText(int id, int line) const
{
    // Part 4 is read as an item number: empty gives 0, a held number outside 0..kMaxRecordID gives
    // -1, and text goes to readItem.
    const Cell *c = find(id, line, 4);
    if (!c || *c == 0)
        return 0; // the empty text
    const uint32_t value = *c & kValue;
    switch (*c & kKind) {
    case kNumber:
        return itemInRange(double(int32_t(value << 2) >> 2));
    case kWide:
        return readItem(wideAt(value));
    case kNarrow:
        return readItem(QStringView(narrowAt(value)));
    default:
        return readItem(QStringView(m_long[value - 1]));
    }
}

void EntreeLines::reserve(int id, int count)
{
    ready();
    if (unsigned(id) > unsigned(kMaxRecordID))
        throw std::out_of_range("entree record");
    // count is clamped to 0..kMaxLines; a record that already has that many lines is left alone.
    count = std::clamp(count, 0, kMaxLines);
    if (!m_records)
        m_records = std::make_unique<Record[]>(kRecordSlots);
    Record &r = m_records[size_t(id)];
    if (r.made && r.lines >= count)
        return;
    // A new row of cells (a record that grows leaves its old row unused).
    const size_t n = size_t(count) * kParts;
    // A row never spans two blocks, and a new block is zero-filled, so cells not copied into read
    // as empty.
    if (m_cellBlocks.empty() || m_cellsUsed + n > kCellBlock) {
        m_cellBlocks.push_back(std::unique_ptr<Cell[]>(new Cell[kCellBlock]()));
        m_cellsUsed = 0;
    }
    const uint32_t first = uint32_t((m_cellBlocks.size() - 1) * kCellBlock + m_cellsUsed);
    m_cellsUsed += n;
    if (r.made)
        for (size_t p = 0; p < kParts; ++p)
            std::copy_n(cellsAt(r.first) + p * r.lines, r.lines, cellsAt(first) + p * size_t(count));
    r = Record{first, uint8_t(count), true};
}

size_t EntreeLines::bytesUsed() const
{
    // An estimate: each line-0 entry is charged four pointers of overhead and a long text two
    // bytes a character.
    size_t b = m_records ? kRecordSlots * sizeof(Record) : 0;
    b += m_cellBlocks.size() * kCellBlock * sizeof(Cell) + m_blockBytes + m_shared.size() * sizeof(uint32_t);
    b += m_lineZero.size() * (sizeof(std::array<Cell, kParts>) + 4 * sizeof(void *));
    for (const QString &t : m_long)
        b += size_t(t.size()) * 2;
    return b;
}

void Catalogue::rebuildEntreeLabel(int id)
{
    // For the name "Chili", grades "A" and "B" and 3 days the label is "Chili (A, B) - 3 days".
    gEntreeLabel[id] = gName[id] + QStringLiteral(" (") + gGrade[id][1] + QStringLiteral(", ") + gGrade[id][2] +
                       QStringLiteral(") - ") + QString::number(gDaysSince[id]) + QStringLiteral(" days");
}
