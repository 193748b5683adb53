#include "catalogue.h"

#include <algorithm>
#include <stdexcept>
#include "platform/numbers.h"

const std::array<const char *, kNutrientCount> kNutrientField = {
    "Fat", "Saturated Fat Grams", "Total Carbohydrates grams", "Protein grams", "Fiber Grams",
    "Sugars grams", "Cholesterol Grams", "Sodium Grams", "Potassium Grams", "Vitamin A percentage",
    "Vitamin B percentage", "Vitamin B12 percentage", "Vitamin C percentage", "Vitamin D percentage",
    "Calcium percentage", "Folate percentage", "Iron percentage", "Riboflavin percentage",
    "Zinc Percentage", "Magnesium Percentage", "Thiamin Percentage", "Niacin Percentage",
    "Phosporous Percentage", "Copper Percentage"};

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

const std::array<const char *, kEntreeCats + 1> kEntreeCatField = {
    "", "Entree Beef", "Entree Chicken", "Entree Seafood", "Entree Pork", "Entree Starchy Carb",
    "Entree Lean Carb", "Entree Soup", "Entree Breakfast", "Entree Desert", "Entree Unhealthy",
    "Entree Appetizer", "Entree Drink", "Entree Bread", "Entree Misc"};

const std::array<const char *, 7> kEquipmentField = {"Crock Pot", "Nu Wave", "Foreman", "Marinade",
                                                     "Stove", "Oven", "Microwave"};

const std::array<const char *, 6> kFoodCategoryName = {
    "Other", "Meat, Egg, Fish, or Dairy", "Bread, Grain, Flour, Cereal, Beans, or Rice",
    "Fruit or Vegetable", "Oil, Nuts, Butter, or Fat", "Liquids, Juice, Soup, Dressing, or Sauce"};

namespace {

constexpr size_t kBlockChars = size_t(1) << 20; // characters per text block
constexpr int kBlockBits = 20;

// Plain whole numbers written as QString::number writes them, so that the
// number gives back the very same text.
bool plainNumber(const char16_t *p, size_t n, int *value)
{
    if (n == 0 || n > 10)
        return false;
    size_t i = 0;
    const bool negative = p[0] == u'-';
    if (negative)
        ++i;
    if (i == n || (p[i] == u'0' && n - i > 1) || (negative && p[i] == u'0'))
        return false;
    long long v = 0;
    for (; i < n; ++i) {
        if (p[i] < u'0' || p[i] > u'9')
            return false;
        v = v * 10 + (p[i] - u'0');
    }
    v = negative ? -v : v;
    if (v < INT32_MIN || v > INT32_MAX)
        return false;
    *value = int(v);
    return true;
}

// The texts of small numbers, made once each (the grocery categories and
// item references are read often).
QString numberText(int v)
{
    static std::array<QString, 1024> made;
    if (v >= 0 && v < int(made.size())) {
        QString &t = made[size_t(v)];
        if (t.isNull())
            t = QString::number(v);
        return t;
    }
    return QString::number(v);
}

int itemInRange(double d)
{
    return d >= 0 && d <= kMaxRecordID ? int(d) : -1;
}

} // namespace

EntreeLines::EntreeLines() = default;
EntreeLines::~EntreeLines() = default;

int EntreeLines::readItem(QStringView v)
{
    qsizetype i = 0;
    while (i < v.size() && v[i] == u' ')
        ++i;
    long n = 0;
    bool digits = false;
    for (; i < v.size() && v[i] >= u'0' && v[i] <= u'9'; ++i) {
        n = n * 10 + (v[i].unicode() - u'0');
        digits = true;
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
    const size_t first = i;
    for (; i < v.size() && v[i] >= '0' && v[i] <= '9' && n <= kMaxRecordID; ++i)
        n = n * 10 + (v[i] - '0');
    if (i == v.size())
        return i > first ? (n <= kMaxRecordID ? int(n) : -1) : 0;
    return readItem(QStringView(QString::fromUtf8(v.data(), qsizetype(v.size()))));
}

char16_t *EntreeLines::room(size_t n, uint32_t *at)
{
    if (m_blocks.empty() || m_used + n > kBlockChars) {
        m_blocks.push_back(std::unique_ptr<char16_t[]>(new char16_t[kBlockChars]));
        m_used = 0;
    }
    *at = uint32_t(((m_blocks.size() - 1) << kBlockBits) | m_used);
    char16_t *p = m_blocks.back().get() + m_used;
    m_used += n;
    return p;
}

char *EntreeLines::narrowRoom(size_t n, uint32_t *at)
{
    if (m_narrowBlocks.empty() || m_narrowUsed + n > kBlockChars) {
        m_narrowBlocks.push_back(std::unique_ptr<char[]>(new char[kBlockChars]));
        m_narrowUsed = 0;
    }
    *at = uint32_t(((m_narrowBlocks.size() - 1) << kBlockBits) | m_narrowUsed);
    char *p = m_narrowBlocks.back().get() + m_narrowUsed;
    m_narrowUsed += n;
    return p;
}

const char *EntreeLines::narrowAt(uint32_t at) const
{
    return m_narrowBlocks[at >> kBlockBits].get() + (at & (kBlockChars - 1));
}

const char16_t *EntreeLines::textAt(uint32_t at) const
{
    return m_blocks[at >> kBlockBits].get() + (at & (kBlockChars - 1));
}

EntreeLines::Cell EntreeLines::textCell(const char16_t *p, size_t n, int part)
{
    Cell c;
    int v = 0;
    if (plainNumber(p, n, &v)) {
        c = Cell(uint32_t(v), kNumber);
    } else if (n > kMaxCellText) {
        c = Cell(uint32_t(m_long.size()), kLong);
        m_long.push_back(QString(reinterpret_cast<const QChar *>(p), qsizetype(n)));
    } else if (n > 0) {
        uint32_t at = 0;
        if (part == int(kNarrowPart) && std::all_of(p, p + n, [](char16_t ch) { return ch < 0x100; })) {
            char *q = narrowRoom(n, &at);
            for (size_t i = 0; i < n; ++i)
                q[i] = char(p[i]);
            return Cell(at, uint16_t(kNarrow + n));
        }
        std::copy(p, p + n, room(n, &at));
        c = Cell(at, uint16_t(n));
    }
    return c;
}

EntreeLines::Cell *EntreeLines::cellsAt(uint32_t first) const
{
    return m_cellBlocks[first / kCellBlock].get() + first % kCellBlock;
}

EntreeLines::Cell *EntreeLines::cell(int id, int line, int part)
{
    if (unsigned(id) > unsigned(kMaxRecordID))
        throw std::out_of_range("entree record");
    if (unsigned(line) > unsigned(kMaxLines))
        throw std::out_of_range("entree line");
    if (unsigned(part) >= kParts)
        throw std::out_of_range("entree line part");
    if (!m_records || !m_records[size_t(id)].made || line > m_records[size_t(id)].lines)
        reserve(id, line);
    return cellsAt(m_records[size_t(id)].first) + size_t(line) * kParts + size_t(part);
}

const EntreeLines::Cell *EntreeLines::find(int id, int line, int part) const
{
    if (unsigned(id) > unsigned(kMaxRecordID))
        throw std::out_of_range("entree record");
    if (unsigned(part) >= kParts)
        throw std::out_of_range("entree line part");
    if (!m_records || line < 0)
        return nullptr;
    const Record &r = m_records[size_t(id)];
    if (!r.made || line > r.lines)
        return nullptr;
    return cellsAt(r.first) + size_t(line) * kParts + size_t(part);
}

void EntreeLines::set(int id, int line, int part, const QString &value)
{
    Cell *c = cell(id, line, part);
    *c = textCell(reinterpret_cast<const char16_t *>(value.utf16()), size_t(value.size()), part);
}

void EntreeLines::setUtf8(int id, int line, int part, std::string_view v)
{
    Cell *c = cell(id, line, part);
    const size_t n = v.size();
    if (n == 0) {
        *c = Cell{};
        return;
    }
    // A plain whole number is kept as the number.
    if (n <= 9 && (v[0] != '0' || n == 1)) {
        size_t i = 0;
        int number = 0;
        while (i < n && v[i] >= '0' && v[i] <= '9')
            number = number * 10 + (v[i++] - '0');
        if (i == n) {
            *c = Cell{uint32_t(number), kNumber};
            return;
        }
    }
    if (n <= kMaxCellText && part == int(kNarrowPart)) {
        // Plain ASCII is copied as it is.
        uint32_t at = 0;
        char *p = narrowRoom(n, &at);
        size_t i = 0;
        for (; i < n && static_cast<unsigned char>(v[i]) < 0x80; ++i)
            p[i] = v[i];
        if (i == n) {
            *c = Cell(at, uint16_t(kNarrow + n));
            return;
        }
        m_narrowUsed -= n; // not ASCII: given back, and stored from the decoded text
    } else if (n <= kMaxCellText) {
        // Plain ASCII is widened straight into the blocks.
        uint32_t at = 0;
        char16_t *p = room(n, &at);
        size_t i = 0;
        for (; i < n && static_cast<unsigned char>(v[i]) < 0x80; ++i)
            p[i] = char16_t(static_cast<unsigned char>(v[i]));
        if (i == n) {
            *c = Cell(at, uint16_t(n));
            return;
        }
        m_used -= n; // not ASCII: given back, and stored from the decoded text
    }
    const QString t = QString::fromUtf8(v.data(), qsizetype(n));
    *c = textCell(reinterpret_cast<const char16_t *>(t.utf16()), size_t(t.size()), part);
}

void EntreeLines::setNumber(int id, int line, int part, int value)
{
    *cell(id, line, part) = Cell{uint32_t(value), kNumber};
}

QString EntreeLines::operator()(int id, int line, int part) const
{
    const Cell *c = find(id, line, part);
    if (!c || c->len == 0)
        return QString();
    if (c->len == kNumber)
        return numberText(int(c->at()));
    if (c->len == kLong)
        return m_long[c->at()];
    if (c->len & kNarrow)
        return QString::fromLatin1(narrowAt(c->at()), c->len - kNarrow);
    // A view of the stored characters: the blocks are never changed or freed
    // while the lines exist.
    return QString::fromRawData(reinterpret_cast<const QChar *>(textAt(c->at())), c->len);
}

int EntreeLines::item(int id, int line) const
{
    const Cell *c = find(id, line, 4);
    if (!c)
        return readItem(QStringView()); // a line never written is the empty text
    if (c->len == kNumber)
        return itemInRange(double(int(c->at())));
    if (c->len == kLong)
        return readItem(QStringView(m_long[c->at()]));
    if (c->len & kNarrow)
        return readItem(QStringView(QString::fromLatin1(narrowAt(c->at()), c->len - kNarrow)));
    return readItem(QStringView(textAt(c->at()), c->len));
}

void EntreeLines::reserve(int id, int count)
{
    if (unsigned(id) > unsigned(kMaxRecordID))
        throw std::out_of_range("entree record");
    count = std::clamp(count, 0, kMaxLines);
    if (!m_records)
        m_records = std::make_unique<Record[]>(kRecordSlots);
    Record &r = m_records[size_t(id)];
    if (r.made && r.lines >= count)
        return;
    // A new row of cells (a record that grows leaves its old row unused).
    const size_t n = (size_t(count) + 1) * kParts;
    if (m_cellBlocks.empty() || m_cellsUsed + n > kCellBlock) {
        m_cellBlocks.push_back(std::unique_ptr<Cell[]>(new Cell[kCellBlock]));
        m_cellsUsed = 0;
    }
    const uint32_t first = uint32_t((m_cellBlocks.size() - 1) * kCellBlock + m_cellsUsed);
    m_cellsUsed += n;
    if (r.made)
        std::copy(cellsAt(r.first), cellsAt(r.first) + (size_t(r.lines) + 1) * kParts, cellsAt(first));
    r = Record{first, uint8_t(count), true};
}

size_t EntreeLines::bytesUsed() const
{
    size_t b = m_records ? kRecordSlots * sizeof(Record) : 0;
    b += m_cellBlocks.size() * kCellBlock * sizeof(Cell) + m_blocks.size() * kBlockChars * sizeof(char16_t) +
         m_narrowBlocks.size() * kBlockChars;
    for (const QString &t : m_long)
        b += size_t(t.size()) * 2;
    return b;
}

void Catalogue::rebuildEntreeLabel(int id)
{
    gEntreeLabel[id] = gName[id] + QStringLiteral(" (") + gGrade[id][1] + QStringLiteral(", ") + gGrade[id][2] +
                       QStringLiteral(") - ") + QString::number(gDaysSince[id]) + QStringLiteral(" days");
}
