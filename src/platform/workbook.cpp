/*
 * Holds a spreadsheet in memory and parses A1-style addresses into Range. Non-empty normalised
 * values live in m_values, and each cell's own format lives in m_formats. Formats on whole rows or
 * columns are kept in order as bands in m_bands. A cell's format is its own entry if it has one;
 * otherwise it is built by replaying the bands. A cell entry made later starts from the bands, so
 * bands and cell formats take effect in the order they were set. Merges are kept apart by
 * absorbing any that overlap, sort moves values only, and bad addresses or cells outside the sheet
 * throw std::invalid_argument.
 */
#include "workbook.h"

#include "numbers.h"

#include <QStringList>
#include <algorithm>
#include <cmath>
#include <numeric>
#include <stdexcept>

namespace wb {

namespace {

[[noreturn]] void badAddress(const QString &address)
{
    // The address is converted with toStdString, which encodes it as UTF-8.
    throw std::invalid_argument("Not a cell address: \"" + address.toStdString() + '"');
}

// One side of an address: letters, digits or both, each optionally after "$".
struct Part {
    // 0 can mean absent because rows and columns start at 1.
    int row = 0, col = 0; // 0: absent
};

bool parsePart(QString s, Part &p)
{
    // Every "$" is removed wherever it stands, so "$A$1" and "A$$1" both read as A1.
    s.remove(QLatin1Char('$'));
    int i = 0;
    // Only ASCII letters count as column letters. Any other character goes into the digits and is
    // rejected there, and so is "1A".
    while (i < s.size() && s[i].isLetter() && s[i].unicode() < 128)
        ++i;
    const QString letters = s.left(i);
    const QString digits = s.mid(i);
    if (letters.isEmpty() && digits.isEmpty())
        return false;
    if (!letters.isEmpty()) {
        p.col = columnNumber(letters);
        if (p.col == 0)
            return false;
    }
    if (!digits.isEmpty()) {
        // More than seven digits are rejected before toInt, so the conversion cannot overflow;
        // kMaxRows bounds the rest.
        if (digits.size() > 7)
            return false;
        for (QChar c : digits)
            if (c < QLatin1Char('0') || c > QLatin1Char('9'))
                return false;
        p.row = digits.toInt();
        if (p.row < 1 || p.row > kMaxRows)
            return false;
    }
    return true;
}

bool isBand(const Range &r)
{
    // True for a range that covers every row, every column, or both.
    return (r.top == 1 && r.bottom == kMaxRows) || (r.left == 1 && r.right == kMaxColumns);
}

bool spansColumns(const Range &r) { return r.top == 1 && r.bottom == kMaxRows; }
bool spansRows(const Range &r) { return r.left == 1 && r.right == kMaxColumns; }

bool intersects(const Range &a, const Range &b)
{
    return a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom;
}

// Bool is left out: normalised() stores it as the text TRUE or FALSE.
bool isNumeric(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

// What a cell stores for a value: the number itself, or its text; an
// invalid QVariant for an empty cell.
QVariant normalised(const QVariant &v)
{
    if (!v.isValid())
        return {};
    // A Single is written as the decimal it shows (0.45, not 0.449999988).
    if (v.typeId() == QMetaType::Float)
        return num::widen(v.toFloat());
    if (isNumeric(v))
        return v;
    // Any other type is stored as its text. A value whose text is empty clears the cell, just as
    // an invalid QVariant does.
    QString text = v.typeId() == QMetaType::Bool ? (v.toBool() ? QStringLiteral("TRUE") : QStringLiteral("FALSE"))
                                                 : v.toString();
    if (text.isEmpty())
        return {};
    return text;
}

void checkCell(int row, int col)
{
    if (row < 1 || row > kMaxRows || col < 1 || col > kMaxColumns)
        throw std::invalid_argument("Cell outside the sheet: row " + std::to_string(row) + ", column "
                                    + std::to_string(col));
}

// A column list: "A", "A:C", or any range (its columns).
Range columnsOf(const QString &columns)
{
    // A single column such as "$B" becomes column 2 across all rows. Anything with a colon goes to
    // parseRange, so "A:C" gives columns 1 to 3.
    const QString t = columns.trimmed();
    if (!t.contains(QLatin1Char(':'))) {
        const int c = columnNumber(QString(t).remove(QLatin1Char('$')));
        if (c == 0)
            badAddress(columns);
        return Range{1, c, kMaxRows, c};
    }
    return parseRange(t);
}

// Sort order of cells: numbers, then text (case-insensitive).
int compareCells(const QVariant &a, const QVariant &b)
{
    // Every number sorts before every text, whatever its value. NaN is neither less nor greater
    // than anything, so it compares equal.
    const bool na = isNumeric(a), nb = isNumeric(b);
    if (na != nb)
        return na ? -1 : 1;
    if (na) {
        const double x = a.toDouble(), y = b.toDouble();
        return x < y ? -1 : (y < x ? 1 : 0);
    }
    return QString::compare(a.toString(), b.toString(), Qt::CaseInsensitive);
}

} // namespace

int columnNumber(const QString &letters)
{
    // Allows up to three letters, "ZZZ" being 18278, before the kMaxColumns limit is applied.
    if (letters.isEmpty() || letters.size() > 3)
        return 0;
    int n = 0;
    for (QChar ch : letters) {
        const char16_t c = ch.toUpper().unicode();
        if (c < u'A' || c > u'Z')
            return 0;
        // Base 26 with no zero digit: "AB" gives 1×26+2 = 28.
        n = n * 26 + (c - u'A' + 1);
    }
    return n <= kMaxColumns ? n : 0;
}

QString columnName(int col)
{
    QString name;
    if (col < 1 || col > kMaxColumns)
        return name;
    while (col > 0) {
        // The inverse of columnNumber. For 28: rem 1 gives "B" and col becomes 1; rem 0 gives "A",
        // so the name is "AB". Out-of-range numbers give an empty name.
        const int rem = (col - 1) % 26;
        name.prepend(QChar(u'A' + rem));
        col = (col - 1) / 26;
    }
    return name;
}

Range parseRange(const QString &address)
{
    const QStringList sides = address.trimmed().split(QLatin1Char(':'));
    // "A1:B2:C3" has three sides and is rejected.
    if (sides.size() > 2)
        badAddress(address);
    Part a, b;
    if (!parsePart(sides[0], a))
        badAddress(address);
    if (sides.size() == 1) {
        // A single side must name a whole cell, so "A" or "5" alone throws.
        if (a.row == 0 || a.col == 0)
            badAddress(address);
        return Range{a.row, a.col, a.row, a.col};
    }
    if (!parsePart(sides[1], b))
        badAddress(address);
    // Both sides must be of one kind: cells, whole columns or whole rows.
    if ((a.row == 0) != (b.row == 0) || (a.col == 0) != (b.col == 0))
        badAddress(address);
    Range r;
    // A missing part on both sides widens the range to the whole sheet in that direction. "A:C"
    // covers rows 1 to kMaxRows, and "3:5" covers columns 1 to kMaxColumns. Ends given in reverse
    // are swapped, so "C3:A1" becomes A1:C3.
    if (a.row == 0) {
        r.top = 1;
        r.bottom = kMaxRows;
    } else {
        r.top = std::min(a.row, b.row);
        r.bottom = std::max(a.row, b.row);
    }
    if (a.col == 0) {
        r.left = 1;
        r.right = kMaxColumns;
    } else {
        r.left = std::min(a.col, b.col);
        r.right = std::max(a.col, b.col);
    }
    return r;
}

// ---- values ----------------------------------------------------------------

void Sheet::setValue(const QString &address, const QVariant &value)
{
    const Range r = parseRange(address);
    const QVariant v = normalised(value);
    // Whole rows or columns may only be cleared. Clearing erases the stored cells inside the band
    // instead of visiting each of its cells.
    if (isBand(r)) {
        if (v.isValid())
            throw std::invalid_argument("Cannot fill whole rows or columns: " + address.toStdString());
        for (auto it = m_values.begin(); it != m_values.end();)
            it = r.contains(it.key().row, it.key().col) ? m_values.erase(it) : std::next(it);
        return;
    }
    // Every cell of the range gets the value, so "A1:B2" stores four copies.
    for (int row = r.top; row <= r.bottom; ++row)
        for (int col = r.left; col <= r.right; ++col)
            if (v.isValid())
                m_values.insert({row, col}, v);
            else
                m_values.remove({row, col});
}

void Sheet::setValue(int row, int col, const QVariant &value)
{
    // The numeric form checks bounds directly, because no address parsing catches them.
    checkCell(row, col);
    const QVariant v = normalised(value);
    if (v.isValid())
        m_values.insert({row, col}, v);
    else
        m_values.remove({row, col});
}

QVariant Sheet::value(const QString &address) const
{
    const Range r = parseRange(address);
    // For a range, only the top-left cell is read.
    return value(r.top, r.left);
}

// There is no bounds check here: a cell outside the sheet simply reads as invalid.
QVariant Sheet::value(int row, int col) const { return m_values.value({row, col}); }

QString Sheet::text(int row, int col) const
{
    const QVariant v = value(row, col);
    if (!v.isValid())
        return {};
    if (!isNumeric(v))
        return v.toString();
    switch (v.typeId()) {
    case QMetaType::Double: {
        const double d = v.toDouble();
        // An infinite or NaN double shows as "#NUM!".
        return std::isfinite(d) ? num::strD(d) : QStringLiteral("#NUM!");
    }
    default:
        return v.toString();
    }
}

// The row of the map's last key in CellRef's order, or 0 on an empty sheet.
int Sheet::lastRow() const { return m_values.isEmpty() ? 0 : m_values.lastKey().row; }

int Sheet::lastColumn() const
{
    int last = 0;
    // Every key is scanned, because the map does not order its keys by column.
    for (auto it = m_values.keyBegin(); it != m_values.keyEnd(); ++it)
        last = std::max(last, it->col);
    return last;
}

// ---- formats ---------------------------------------------------------------

// Cell ranges are formatted cell by cell. Whole rows and columns would be far
// too many cells: they are kept as bands, replayed in order for any cell that
// is first formatted later, and applied at once to cells already formatted.
template <typename F> void Sheet::apply(const QString &range, F f)
{
    const Range r = parseRange(range);
    if (isBand(r)) {
        // The band's own range is captured so that a range-aware operation such as setOutline sees
        // the band's edges. The band is applied at once to cells that already have formats, and
        // kept for cells formatted later.
        Band band{r, [r, f](Format &fm, int row, int col) { f(fm, row, col, r); }};
        for (auto it = m_formats.begin(); it != m_formats.end(); ++it)
            if (r.contains(it.key().row, it.key().col))
                band.op(*it, it.key().row, it.key().col);
        m_bands.push_back(std::move(band));
        return;
    }
    for (int row = r.top; row <= r.bottom; ++row)
        for (int col = r.left; col <= r.right; ++col) {
            auto it = m_formats.find({row, col});
            if (it == m_formats.end())
                it = m_formats.insert({row, col}, bandFormat(row, col));
            f(*it, row, col, r);
        }
}

Format Sheet::bandFormat(int row, int col) const
{
    Format f;
    // Bands are replayed in the order they were added, so a later one overrides an earlier one.
    for (const Band &b : m_bands)
        if (b.range.contains(row, col))
            b.op(f, row, col);
    return f;
}

Format Sheet::format(int row, int col) const
{
    const auto it = m_formats.constFind({row, col});
    // A cell without its own entry gets its format computed from the bands; nothing is stored.
    return it != m_formats.cend() ? *it : bandFormat(row, col);
}

std::optional<Format> Sheet::columnFormat(int col) const
{
    std::optional<Format> f;
    for (const Band &b : m_bands)
        if (spansColumns(b.range) && col >= b.range.left && col <= b.range.right) {
            if (!f)
                f.emplace();
            // Row 1 is passed, so for an outline band on "B:D", column 2 gets the top edge (row 1
            // is the band's top) and the left edge.
            b.op(*f, 1, col);
        }
    return f;
}

std::optional<Format> Sheet::rowFormat(int row) const
{
    std::optional<Format> f;
    for (const Band &b : m_bands)
        if (spansRows(b.range) && row >= b.range.top && row <= b.range.bottom) {
            if (!f)
                f.emplace();
            b.op(*f, row, 1);
        }
    return f;
}

QVector<Range> Sheet::formatBands() const
{
    QVector<Range> out;
    for (const Band &b : m_bands)
        out << b.range;
    return out;
}

void Sheet::setFont(const QString &range, const QString &name, double size, bool bold)
{
    apply(range, [=](Format &f, int, int, const Range &) {
        f.fontName = name;
        f.fontSize = size;
        f.bold = bold;
    });
}

void Sheet::setBold(const QString &range, bool bold)
{
    apply(range, [=](Format &f, int, int, const Range &) { f.bold = bold; });
}

void Sheet::setItalic(const QString &range, bool italic)
{
    apply(range, [=](Format &f, int, int, const Range &) { f.italic = italic; });
}

void Sheet::setUnderline(const QString &range, bool underline)
{
    apply(range, [=](Format &f, int, int, const Range &) { f.underline = underline; });
}

void Sheet::setFontSize(const QString &range, double size)
{
    apply(range, [=](Format &f, int, int, const Range &) { f.fontSize = size; });
}

void Sheet::setFontName(const QString &range, const QString &name)
{
    apply(range, [=](Format &f, int, int, const Range &) { f.fontName = name; });
}

void Sheet::setFontColor(const QString &range, uint32_t rgb)
{
    // Only the low 24 bits are kept as RGB, and any top byte is dropped.
    apply(range, [=](Format &f, int, int, const Range &) { f.fontColor = rgb & 0xFFFFFF; });
}

void Sheet::setHAlign(const QString &range, HAlign a)
{
    apply(range, [=](Format &f, int, int, const Range &) { f.hAlign = a; });
}

void Sheet::setVAlign(const QString &range, VAlign a)
{
    apply(range, [=](Format &f, int, int, const Range &) { f.vAlign = a; });
}

void Sheet::setWrap(const QString &range, bool wrap)
{
    apply(range, [=](Format &f, int, int, const Range &) { f.wrap = wrap; });
}

void Sheet::setFill(const QString &range, uint32_t rgb)
{
    apply(range, [=](Format &f, int, int, const Range &) { f.fill = rgb & 0xFFFFFF; });
}

void Sheet::setNumberFormat(const QString &range, const QString &format)
{
    apply(range, [=](Format &f, int, int, const Range &) { f.numberFormat = format; });
}

void Sheet::setBorders(const QString &range, Line line)
{
    apply(range, [=](Format &f, int, int, const Range &) { f.top = f.bottom = f.left = f.right = line; });
}

void Sheet::setOutline(const QString &range, Line line)
{
    // Only cells on the range's edges get lines: for "B2:D4", B2 gets top and left, while C3 gets
    // none but still receives its own entry.
    apply(range, [=](Format &f, int row, int col, const Range &r) {
        if (row == r.top)
            f.top = line;
        if (row == r.bottom)
            f.bottom = line;
        if (col == r.left)
            f.left = line;
        if (col == r.right)
            f.right = line;
    });
}

void Sheet::setEdges(const QString &range, Line left, Line right, Line top, Line bottom)
{
    apply(range, [=](Format &f, int, int, const Range &) {
        f.left = left;
        f.right = right;
        f.top = top;
        f.bottom = bottom;
    });
}

// ---- merges, sizes ---------------------------------------------------------

void Sheet::merge(const QString &range)
{
    Range r = parseRange(range);
    // Merging a single cell changes nothing.
    if (r.top == r.bottom && r.left == r.right)
        return;
    // Any merge that overlaps is absorbed and the scan starts again, because the grown range may
    // now reach others. Merging B2:C3 with A1:B2 already present gives A1:C3.
    for (bool grown = true; grown;) {
        grown = false;
        for (int i = 0; i < m_merges.size(); ++i) {
            const Range &m = m_merges[i];
            if (intersects(m, r)) {
                r = Range{std::min(r.top, m.top), std::min(r.left, m.left), std::max(r.bottom, m.bottom),
                          std::max(r.right, m.right)};
                m_merges.removeAt(i);
                grown = true;
                break;
            }
        }
    }
    // Values under the merge are dropped except the top-left one, which the merged cell shows.
    for (auto it = m_values.begin(); it != m_values.end();) {
        const CellRef c = it.key();
        const bool hidden = r.contains(c.row, c.col) && !(c.row == r.top && c.col == r.left);
        it = hidden ? m_values.erase(it) : std::next(it);
    }
    m_merges.push_back(r);
}

void Sheet::setColumnWidth(const QString &columns, double width)
{
    const Range r = columnsOf(columns);
    for (int c = r.left; c <= r.right; ++c)
        setColumnWidth(c, width);
}

void Sheet::setColumnWidth(int col, double width)
{
    checkCell(1, col);
    // Widths are clamped to 0–255 and heights below to 0–409.
    m_colWidths.insert(col, std::clamp(width, 0.0, 255.0));
}

std::optional<double> Sheet::columnWidth(int col) const
{
    const auto it = m_colWidths.constFind(col);
    return it != m_colWidths.cend() ? std::optional<double>(*it) : std::nullopt;
}

void Sheet::setRowHeight(int row, double height)
{
    checkCell(row, 1);
    m_rowHeights.insert(row, std::clamp(height, 0.0, 409.0));
}

std::optional<double> Sheet::rowHeight(int row) const
{
    const auto it = m_rowHeights.constFind(row);
    return it != m_rowHeights.cend() ? std::optional<double>(*it) : std::nullopt;
}

void Sheet::fitOnePageWhileReadable()
{
    constexpr double kPointsPerInch = 72, kDefaultRowHeight = 15, kDefaultMargin = 0.75;
    constexpr double kSmallest = 0.5; // the least print size that still reads well
    // The shorter page of the two papers: letter 8.5 x 11 inches, A4 8.27 x 11.69.
    const double paper = m_page.orientation == Orientation::Portrait ? 11 : 8.27;
    // With portrait and default margins, (11 − 1.5) × 72 = 684 points.
    const double page = (paper - m_page.marginTop.value_or(kDefaultMargin) -
                         m_page.marginBottom.value_or(kDefaultMargin)) * kPointsPerInch;
    double rows = 0;
    for (int r = 1; r <= lastRow(); ++r)
        rows += rowHeight(r).value_or(kDefaultRowHeight);
    m_page.fitWidth = 1;
    // Width always fits one page. Height fits one page only if the rows at half size fit. With
    // default 15-point rows, 91 rows give 682.5 points and fit; 92 give 690 and do not, which sets
    // 0.
    m_page.fitHeight = rows * kSmallest <= page ? 1 : 0;
}

void Sheet::autoFit(const QString &columns)
{
    const Range r = columnsOf(columns);
    QMap<int, qsizetype> longest;
    for (auto it = m_values.cbegin(); it != m_values.cend(); ++it) {
        const CellRef c = it.key();
        if (!r.contains(c.row, c.col))
            continue;
        // Cells inside merges that span several columns are skipped, because their text spreads
        // over more than one column.
        const bool wideMerge = std::any_of(m_merges.cbegin(), m_merges.cend(), [&](const Range &m) {
            return m.left != m.right && m.contains(c.row, c.col);
        });
        if (wideMerge)
            continue;
        qsizetype len = 0;
        // The longest line is measured in UTF-16 units, in the text as text() shows it.
        for (const QString &line : text(c.row, c.col).split(QLatin1Char('\n')))
            len = std::max(len, line.size());
        if (len > 0)
            longest[c.col] = std::max(longest.value(c.col), len);
    }
    for (auto it = longest.cbegin(); it != longest.cend(); ++it)
        setColumnWidth(it.key(), double(*it) * 1.1 + 2.0);
}

// ---- sorting ---------------------------------------------------------------

void Sheet::sort(const QString &range, int keyColumn, bool ascending, int secondKeyColumn, bool secondAscending)
{
    Range r = parseRange(range);
    // A whole-column range is cut to the used rows, and a whole-row range to the used columns.
    // std::max keeps at least one row or column on an empty sheet.
    if (spansColumns(r))
        r.bottom = std::max(r.top, lastRow());
    if (spansRows(r))
        r.right = std::max(r.left, lastColumn());
    // Key columns are sheet columns and must lie inside the range; a second key of 0 means none.
    auto checkKey = [&](int col) {
        if (col < r.left || col > r.right)
            throw std::invalid_argument("Sort key column " + std::to_string(col) + " lies outside "
                                        + range.toStdString());
    };
    checkKey(keyColumn);
    if (secondKeyColumn != 0)
        checkKey(secondKeyColumn);

    const int rows = r.bottom - r.top + 1, cols = r.right - r.left + 1;
    // The range is copied into a dense grid of rows × cols, with empty cells left invalid.
    QVector<QVector<QVariant>> data(rows, QVector<QVariant>(cols));
    for (auto it = m_values.cbegin(); it != m_values.cend(); ++it)
        if (r.contains(it.key().row, it.key().col))
            data[it.key().row - r.top][it.key().col - r.left] = *it;

    struct Key {
        int index;
        bool ascending;
    };
    QVector<Key> keys{{keyColumn - r.left, ascending}};
    if (secondKeyColumn != 0)
        keys.push_back({secondKeyColumn - r.left, secondAscending});

    QVector<int> order(rows);
    std::iota(order.begin(), order.end(), 0);
    // A stable sort keeps tied rows in their order. An empty key cell sorts last in either
    // direction, and a tie on one key passes to the next.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        for (const Key &k : keys) {
            const QVariant &x = data[a][k.index], &y = data[b][k.index];
            if (!x.isValid() || !y.isValid()) {
                if (x.isValid() != y.isValid())
                    return x.isValid(); // empty cells last either way
                continue;
            }
            const int c = compareCells(x, y);
            if (c != 0)
                return k.ascending ? c < 0 : c > 0;
        }
        return false;
    });

    // Every cell of the range is rewritten, with empty ones removed, so empty cells move with
    // their rows. Formats and merges stay where they were.
    for (int i = 0; i < rows; ++i)
        for (int j = 0; j < cols; ++j) {
            const QVariant &v = data[order[i]][j];
            const CellRef at{r.top + i, r.left + j};
            if (v.isValid())
                m_values.insert(at, v);
            else
                m_values.remove(at);
        }
}

} // namespace wb
