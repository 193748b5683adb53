// The .xlsx file itself is produced by libxlsxwriter. Each of its calls that
// can fail is checked; the first failure becomes the reason given back, and
// a workbook that failed half-way is dropped rather than written.
#include "workbook.h"

#include <xlsxwriter.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <cmath>
#include <exception>
#include <set>
#include <type_traits>

namespace wb {

namespace {

// Turns a 1-based row and column into an address such as row 3, column 2 giving "B3" (letters from
// columnName). In this file it only labels error reasons.
QString addressOf(int row, int col) { return columnName(col) + QString::number(row); }

// Range form "top-left:bottom-right", used to name a merge or print area in an error reason.
QString addressOf(const Range &r)
{
    return addressOf(r.top, r.left) + QLatin1Char(':') + addressOf(r.bottom, r.right);
}

// A QString never counts as a number, so the text "12" is written as text as the header promises.
// Any other valid value that converts to double is written as a number.
bool isNumber(const QVariant &v)
{
    return v.isValid() && v.typeId() != QMetaType::QString && v.canConvert<double>();
}

// One format property as text for the style key. An unset property gives "-", so unset stays
// distinct from false ("0"). Texts get a leading quote, so an empty font name ("\"") differs from
// no font name.
template <typename T> QString keyPart(const std::optional<T> &o)
{
    if (!o)
        return QStringLiteral("-");
    // The branches are chosen at compile time. Doubles keep 17 significant digits, so two sizes
    // that differ slightly still give different keys.
    if constexpr (std::is_same_v<T, QString>)
        return QLatin1Char('"') + *o;
    else if constexpr (std::is_same_v<T, bool>)
        return *o ? QStringLiteral("1") : QStringLiteral("0");
    else if constexpr (std::is_enum_v<T>)
        return QString::number(int(*o));
    else if constexpr (std::is_floating_point_v<T>)
        return QString::number(*o, 'g', 17);
    else
        return QString::number(*o);
}

// Identical formats share one entry in the file's style table.
QString formatKey(const Format &f)
{
    // The fields are joined by a control character rather than a printable one. That way a font
    // name holding commas or spaces cannot run into the next field.
    const QChar sep(0x1f);
    return QStringList{keyPart(f.fontName),     keyPart(f.fontSize),  keyPart(f.bold),
                       keyPart(f.italic),       keyPart(f.underline), keyPart(f.fontColor),
                       keyPart(f.hAlign),       keyPart(f.vAlign),    keyPart(f.wrap),
                       keyPart(f.fill),         keyPart(f.numberFormat),
                       QString::number(int(f.top)), QString::number(int(f.bottom)),
                       QString::number(int(f.left)), QString::number(int(f.right))}
        .join(sep);
}

// libxlsxwriter reads colour 0 as "not set" and has its own value for black.
lxw_color_t colour(uint32_t rgb)
{
    // Bits above the colour are dropped, so 0xFF336699 becomes 0x336699.
    rgb &= 0xFFFFFF;
    // Only pure black hits this case: 0 would otherwise be taken as "not set".
    return rgb == 0 ? lxw_color_t(LXW_COLOR_BLACK) : lxw_color_t(rgb);
}

// None, and any value not listed, falls out of the switch to LXW_BORDER_NONE.
uint8_t borderStyle(Line line)
{
    switch (line) {
    case Line::Thin:
        return LXW_BORDER_THIN;
    case Line::Medium:
        return LXW_BORDER_MEDIUM;
    case Line::Thick:
        return LXW_BORDER_THICK;
    case Line::None:
        break;
    }
    return LXW_BORDER_NONE;
}

// One Writer serves the whole workbook. Its format cache is shared by every sheet, and it keeps
// the first failure so writeXlsx can report it.
class Writer {
public:
    explicit Writer(lxw_workbook *book) : m_book(book) {}

    bool writeSheet(const Sheet &sheet);
    QString error() const { return m_error; }

private:
    // Turns a library error code into false, recording "what: library message" as the reason if
    // none is held yet.
    bool check(lxw_error e, const QString &what)
    {
        if (e == LXW_NO_ERROR)
            return true;
        fail(what + QStringLiteral(": ") + QString::fromUtf8(lxw_strerror(e)));
        return false;
    }
    // Only the first reason is kept, so a later failure never hides the cause. It always returns
    // false, so callers can write `return fail(...)`.
    bool fail(const QString &reason)
    {
        if (m_error.isEmpty())
            m_error = reason;
        return false;
    }
    // format() returns nullptr both for a default format and on failure, so callers must ask this
    // to tell the two apart.
    bool failed() const { return !m_error.isEmpty(); }

    lxw_format *format(const Format &f);
    bool writeCell(lxw_worksheet *ws, const Sheet &sheet, int row, int col, lxw_format *fmt);
    bool writeMerges(lxw_worksheet *ws, const Sheet &sheet);
    bool writeColumns(lxw_worksheet *ws, const Sheet &sheet);
    bool writeRows(lxw_worksheet *ws, const Sheet &sheet);
    bool writePage(lxw_worksheet *ws, const Sheet &sheet);

    lxw_workbook *m_book;
    // Formats by style key. The pointers belong to m_book; the cache only lets equal formats share
    // one entry.
    QHash<QString, lxw_format *> m_formats;
    QString m_error;
};

// A default Format gives nullptr, which the library takes as no format. Otherwise the cached entry
// for the same key is returned, or a new one is built and cached.
lxw_format *Writer::format(const Format &f)
{
    if (f.isDefault())
        return nullptr;
    const QString key = formatKey(f);
    if (lxw_format *known = m_formats.value(key))
        return known;
    lxw_format *fmt = workbook_add_format(m_book);
    if (!fmt) {
        fail(QStringLiteral("Out of memory while adding a cell format."));
        return nullptr;
    }
    if (f.fontName)
        format_set_font_name(fmt, f.fontName->toUtf8().constData());
    if (f.fontSize)
        format_set_font_size(fmt, *f.fontSize);
    // Only true sets bold, italic or underline; false and unset both leave the font plain.
    if (f.bold.value_or(false))
        format_set_bold(fmt);
    if (f.italic.value_or(false))
        format_set_italic(fmt);
    if (f.underline.value_or(false))
        format_set_underline(fmt, LXW_UNDERLINE_SINGLE);
    if (f.fontColor)
        format_set_font_color(fmt, colour(*f.fontColor));
    // General sets nothing and leaves the spreadsheet's own alignment.
    if (f.hAlign) {
        switch (*f.hAlign) {
        case HAlign::Left:
            format_set_align(fmt, LXW_ALIGN_LEFT);
            break;
        case HAlign::Center:
            format_set_align(fmt, LXW_ALIGN_CENTER);
            break;
        case HAlign::Right:
            format_set_align(fmt, LXW_ALIGN_RIGHT);
            break;
        case HAlign::General:
            break;
        }
    }
    // Vertical alignment goes through the same call as horizontal, but as a separate setting, so
    // both can apply to one format.
    if (f.vAlign) {
        switch (*f.vAlign) {
        case VAlign::Top:
            format_set_align(fmt, LXW_ALIGN_VERTICAL_TOP);
            break;
        case VAlign::Center:
            format_set_align(fmt, LXW_ALIGN_VERTICAL_CENTER);
            break;
        case VAlign::Bottom:
            format_set_align(fmt, LXW_ALIGN_VERTICAL_BOTTOM);
            break;
        }
    }
    if (f.wrap.value_or(false))
        format_set_text_wrap(fmt);
    if (f.fill) // a solid fill when no pattern is given
        format_set_bg_color(fmt, colour(*f.fill));
    if (f.numberFormat)
        format_set_num_format(fmt, f.numberFormat->toUtf8().constData());
    // Each edge is set only when it has a line; None leaves that edge bare.
    if (f.top != Line::None)
        format_set_top(fmt, borderStyle(f.top));
    if (f.bottom != Line::None)
        format_set_bottom(fmt, borderStyle(f.bottom));
    if (f.left != Line::None)
        format_set_left(fmt, borderStyle(f.left));
    if (f.right != Line::None)
        format_set_right(fmt, borderStyle(f.right));
    // Cached only once fully built, so a lookup never returns a half-set format.
    m_formats.insert(key, fmt);
    return fmt;
}

// Rows and columns become 0-based for the library. An empty cell is written as a blank only when
// it carries a format; otherwise nothing is written and it succeeds.
bool Writer::writeCell(lxw_worksheet *ws, const Sheet &sheet, int row, int col, lxw_format *fmt)
{
    const QVariant v = sheet.value(row, col);
    const lxw_row_t r = lxw_row_t(row - 1);
    const lxw_col_t c = lxw_col_t(col - 1);
    const QString where = QStringLiteral("Cell ") + addressOf(row, col);
    if (!v.isValid())
        return !fmt || check(worksheet_write_blank(ws, r, c, fmt), where);
    // NaN and infinities fail this test and go to the text branch, written as the sheet's text for
    // them.
    if (isNumber(v) && std::isfinite(v.toDouble()))
        return check(worksheet_write_number(ws, r, c, v.toDouble(), fmt), where);
    return check(worksheet_write_string(ws, r, c, sheet.text(row, col).toUtf8().constData(), fmt), where);
}

// Each merge is written with the top-left cell's format and value; cells inside merges were
// skipped by writeSheet.
bool Writer::writeMerges(lxw_worksheet *ws, const Sheet &sheet)
{
    for (const Range &m : sheet.merges()) {
        const QString where = QStringLiteral("Merged cells ") + addressOf(m);
        // A format failure yields nullptr, the same as "no format", hence the check.
        lxw_format *fmt = format(sheet.format(m.top, m.left));
        if (failed())
            return false;
        const QVariant v = sheet.value(m.top, m.left);
        const bool number = isNumber(v) && std::isfinite(v.toDouble());
        // The merge call takes text only. A number is merged with empty text and then written over
        // the top-left cell so it stays a number.
        const QByteArray text = number ? QByteArray() : sheet.text(m.top, m.left).toUtf8();
        if (!check(worksheet_merge_range(ws, lxw_row_t(m.top - 1), lxw_col_t(m.left - 1), lxw_row_t(m.bottom - 1),
                                         lxw_col_t(m.right - 1), text.constData(), fmt),
                   where))
            return false;
        if (number && !check(worksheet_write_number(ws, lxw_row_t(m.top - 1), lxw_col_t(m.left - 1), v.toDouble(), fmt),
                             where))
            return false;
        // The merge gave every cell the top-left format; cells formatted on
        // their own (an outline's edges, say) keep theirs.
        const auto &formats = sheet.formats();
        // Scans every individually formatted cell for each merge. The top-left cell and default
        // formats are skipped, since the merge already gave them the right look.
        for (auto it = formats.cbegin(); it != formats.cend(); ++it) {
            const CellRef at = it.key();
            if (!m.contains(at.row, at.col) || (at.row == m.top && at.col == m.left) || it->isDefault())
                continue;
            lxw_format *own = format(*it);
            if (failed()
                || !check(worksheet_write_blank(ws, lxw_row_t(at.row - 1), lxw_col_t(at.col - 1), own), where))
                return false;
        }
    }
    return true;
}

// Collects columns that have a width or lie in a whole-column band. std::set keeps them ascending,
// which run-building needs. Example: A and B at width 10 and C at 12, with no formats, give two
// calls: A:B at 10 and C at 12.
bool Writer::writeColumns(lxw_worksheet *ws, const Sheet &sheet)
{
    std::set<int> cols;
    for (auto it = sheet.columnWidths().keyBegin(); it != sheet.columnWidths().keyEnd(); ++it)
        cols.insert(*it);
    // A whole-sheet band passes this test too, so every column up to kMaxColumns is collected.
    for (const Range &b : sheet.formatBands())
        if (b.top == 1 && b.bottom == kMaxRows)
            for (int c = b.left; c <= b.right; ++c)
                cols.insert(c);

    struct Run {
        int first = 0, last = 0;
        double width = LXW_DEF_COL_WIDTH;
        lxw_format *fmt = nullptr;
    };
    std::optional<Run> run;
    // Writes the pending run, if any. With no run it does nothing and succeeds.
    auto flush = [&]() {
        return !run
               || check(worksheet_set_column(ws, lxw_col_t(run->first - 1), lxw_col_t(run->last - 1), run->width,
                                             run->fmt),
                        QStringLiteral("Column ") + columnName(run->first));
    };
    for (int c : cols) {
        const double width = sheet.columnWidth(c).value_or(LXW_DEF_COL_WIDTH);
        const std::optional<Format> cf = sheet.columnFormat(c);
        lxw_format *fmt = cf ? format(*cf) : nullptr;
        if (failed())
            return false;
        // Pointers can be compared because the cache returns the same pointer for equal formats. A
        // gap in columns or any change in width or format starts a new run.
        if (run && run->last == c - 1 && run->width == width && run->fmt == fmt) {
            run->last = c;
            continue;
        }
        if (!flush())
            return false;
        run = Run{c, c, width, fmt};
    }
    return flush();
}

bool Writer::writeRows(lxw_worksheet *ws, const Sheet &sheet)
{
    // Rows formatted as a whole carry that format; the whole sheet's format
    // is already on every column.
    std::set<int> bandRows;
    // Bands spanning all columns but not all rows mark formatted rows. Bands spanning all rows but
    // not all columns are kept as column bands for the crossing cells below.
    QVector<Range> columnBands;
    for (const Range &b : sheet.formatBands()) {
        const bool allRows = b.top == 1 && b.bottom == kMaxRows;
        const bool allCols = b.left == 1 && b.right == kMaxColumns;
        if (allCols && !allRows)
            for (int r = b.top; r <= b.bottom; ++r)
                bandRows.insert(r);
        if (allRows && !allCols)
            columnBands << b;
    }
    // Rows to set are the formatted rows plus rows with a set height. A row with only a format
    // keeps the library's default height.
    std::set<int> rows = bandRows;
    for (auto it = sheet.rowHeights().keyBegin(); it != sheet.rowHeights().keyEnd(); ++it)
        rows.insert(*it);

    for (int r : rows) {
        const std::optional<Format> rf = sheet.rowFormat(r);
        lxw_format *fmt = rf ? format(*rf) : nullptr;
        if (failed()
            || !check(worksheet_set_row(ws, lxw_row_t(r - 1), sheet.rowHeight(r).value_or(LXW_DEF_ROW_HEIGHT), fmt),
                      QStringLiteral("Row ") + QString::number(r)))
            return false;
    }

    // Where a formatted row crosses a formatted column, an empty cell shows
    // the row's format alone; write the cells whose format is the mix.
    for (int r : bandRows) {
        // Example: row 3 is bold as a band and column B has a fill band, so B3 is written blank
        // with bold plus fill.
        const Format rowFmt = sheet.rowFormat(r).value_or(Format{});
        QSet<int> done;
        for (const Range &b : columnBands)
            for (int c = b.left; c <= b.right; ++c) {
                // Cells with a value or their own format were already written by writeSheet with
                // their full format. done stops overlapping column bands from writing the same
                // cell twice.
                if (done.contains(c) || sheet.cells().contains({r, c}) || sheet.formats().contains({r, c}))
                    continue;
                done.insert(c);
                const Format f = sheet.format(r, c);
                // Nothing is written when the mix equals the row's format, since the row already
                // shows it.
                if (f == rowFmt)
                    continue;
                lxw_format *fmt = format(f);
                if (failed() || !check(worksheet_write_blank(ws, lxw_row_t(r - 1), lxw_col_t(c - 1), fmt),
                                       QStringLiteral("Cell ") + addressOf(r, c)))
                    return false;
            }
    }
    return true;
}

bool Writer::writePage(lxw_worksheet *ws, const Sheet &sheet)
{
    const PageSetup &p = sheet.pageSetup();
    if (p.orientation == Orientation::Landscape)
        worksheet_set_landscape(ws);
    // Margins are set only when at least one is given. -1 leaves that side at the library's
    // default.
    if (p.marginLeft || p.marginRight || p.marginTop || p.marginBottom)
        worksheet_set_margins(ws, p.marginLeft.value_or(-1), p.marginRight.value_or(-1), p.marginTop.value_or(-1),
                              p.marginBottom.value_or(-1));
    if (p.centerHorizontally)
        worksheet_center_horizontally(ws);
    if (p.centerVertically)
        worksheet_center_vertically(ws);
    if (!p.header.isEmpty()
        && !check(worksheet_set_header(ws, p.header.toUtf8().constData()), QStringLiteral("Page header")))
        return false;
    if (!p.footer.isEmpty()
        && !check(worksheet_set_footer(ws, p.footer.toUtf8().constData()), QStringLiteral("Page footer")))
        return false;
    if (p.printArea) {
        const Range &a = *p.printArea;
        // The area is checked here so a bad range gets a readable reason before the library sees
        // it.
        if (a.top < 1 || a.left < 1 || a.bottom > kMaxRows || a.right > kMaxColumns || a.top > a.bottom
            || a.left > a.right)
            return fail(QStringLiteral("The print area lies outside the sheet."));
        if (!check(worksheet_print_area(ws, lxw_row_t(a.top - 1), lxw_col_t(a.left - 1), lxw_row_t(a.bottom - 1),
                                        lxw_col_t(a.right - 1)),
                   QStringLiteral("Print area ") + addressOf(a)))
            return false;
    }
    if (p.repeatRowsFrom > 0) {
        // A "to" below "from" repeats the one row: from 3 and to 0 gives rows 3 to 3.
        const int to = std::max(p.repeatRowsFrom, p.repeatRowsTo);
        if (to > kMaxRows)
            return fail(QStringLiteral("The rows to repeat lie outside the sheet."));
        if (!check(worksheet_repeat_rows(ws, lxw_row_t(p.repeatRowsFrom - 1), lxw_row_t(to - 1)),
                   QStringLiteral("Rows to repeat")))
            return false;
    }
    if (p.gridlines)
        worksheet_gridlines(ws, LXW_SHOW_ALL_GRIDLINES);
    if (p.scale != 100) {
        // Scales outside 10% to 400% are refused with a reason rather than passed on.
        if (p.scale < 10 || p.scale > 400)
            return fail(QStringLiteral("The print scale %1% is outside 10% to 400%.").arg(p.scale));
        worksheet_set_print_scale(ws, uint16_t(p.scale));
    }
    // After the scale: the last of the two is the one in force.
    if (p.fitWidth > 0 || p.fitHeight > 0)
        worksheet_fit_to_pages(ws, uint16_t(std::clamp(p.fitWidth, 0, 32767)),
                               uint16_t(std::clamp(p.fitHeight, 0, 32767)));
    return true;
}

bool Writer::writeSheet(const Sheet &sheet)
{
    // An empty name is not validated and lets the library pick its own sheet name.
    const QByteArray name = sheet.name.toUtf8();
    if (!name.isEmpty()
        && !check(workbook_validate_sheet_name(m_book, name.constData()),
                  QStringLiteral("Sheet name \"%1\"").arg(sheet.name)))
        return false;
    lxw_worksheet *ws = workbook_add_worksheet(m_book, name.isEmpty() ? nullptr : name.constData());
    if (!ws)
        return fail(QStringLiteral("The sheet \"%1\" could not be added.").arg(sheet.name));

    // Linear scan over all merges for each cell.
    auto inMerge = [&](int row, int col) {
        for (const Range &m : sheet.merges())
            if (m.contains(row, col))
                return true;
        return false;
    };
    // Union of cells with values and cells with their own formats, ordered by row and then column
    // by CellRef's operator<. Each cell is written once even when it has both.
    QMap<CellRef, bool> used;
    for (auto it = sheet.cells().keyBegin(); it != sheet.cells().keyEnd(); ++it)
        used.insert(*it, true);
    for (auto it = sheet.formats().keyBegin(); it != sheet.formats().keyEnd(); ++it)
        used.insert(*it, true);
    for (auto it = used.keyBegin(); it != used.keyEnd(); ++it) {
        if (inMerge(it->row, it->col))
            continue;
        lxw_format *fmt = format(sheet.format(it->row, it->col));
        if (failed() || !writeCell(ws, sheet, it->row, it->col, fmt))
            return false;
    }
    // Order: plain cells, then merges, columns, rows and page setup. The chain stops at the first
    // failure.
    return writeMerges(ws, sheet) && writeColumns(ws, sheet) && writeRows(ws, sheet) && writePage(ws, sheet);
}

} // namespace

// The path is checked before the library starts, so a missing folder or a folder given as the file
// gets its own reason. A null error pointer discards the reason but still returns false.
bool writeXlsx(const Workbook &book, const QString &path, QString *error)
{
    auto fail = [&](const QString &reason) {
        if (error)
            *error = reason;
        return false;
    };
    if (path.isEmpty())
        return fail(QStringLiteral("No file name was given."));
    const QFileInfo file(path);
    const QFileInfo folder(file.absolutePath());
    const QString shownFolder = QDir::toNativeSeparators(folder.filePath());
    if (!folder.exists())
        return fail(QStringLiteral("The folder %1 does not exist.").arg(shownFolder));
    if (!folder.isDir())
        return fail(QStringLiteral("%1 is not a folder.").arg(shownFolder));
    if (file.isDir())
        return fail(QStringLiteral("%1 is a folder.").arg(QDir::toNativeSeparators(path)));
    // Remembered so a failed write removes the file only if it did not exist before.
    const bool existed = file.exists();

    lxw_workbook *lxw = workbook_new(QFile::encodeName(path).constData());
    if (!lxw)
        return fail(QStringLiteral("The spreadsheet library could not start a workbook."));
    Writer writer(lxw);
    bool ok = true;
    // Any std::exception thrown while sheets are written becomes the reason, and the workbook is
    // dropped.
    try {
        for (int i = 1; ok && i <= book.sheetCount(); ++i)
            ok = writer.writeSheet(book.sheet(i));
    } catch (const std::exception &e) {
        lxw_workbook_free(lxw);
        return fail(QString::fromUtf8(e.what()));
    }
    // Freeing without closing drops the workbook unwritten, as the header comment describes.
    if (!ok) {
        lxw_workbook_free(lxw);
        return fail(writer.error());
    }
    // Closing is the step that writes the file to disk. When it fails, a file that is new is
    // removed so no partial file is left behind.
    const lxw_error e = workbook_close(lxw);
    if (e != LXW_NO_ERROR) {
        if (!existed)
            QFile::remove(path);
        return fail(QStringLiteral("%1 could not be written: %2")
                        .arg(QDir::toNativeSeparators(path), QString::fromUtf8(lxw_strerror(e))));
    }
    return true;
}

} // namespace wb
