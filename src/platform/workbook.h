#pragma once
// A small spreadsheet model: what the program's printable sheets need of a
// spreadsheet (values, fonts, merges, alignment, wrap, column widths, fills,
// borders, sorting, page setup), written to a new .xlsx file.
//
// Addresses are the spreadsheet's own: "A1", "B3:H3", "A:D" (whole columns),
// "3:5" (whole rows). Rows and columns count from 1.
#include <QMap>
#include <QString>
#include <QVariant>
#include <QVector>
#include <cstdint>
#include <functional>
#include <optional>

namespace wb {

// The sheet's size; "A:D" runs to the last row, "3:5" to the last column.
constexpr int kMaxRows = 1048576;
constexpr int kMaxColumns = 16384;

struct CellRef {
    int row = 1, col = 1;
    bool operator<(const CellRef &o) const { return row != o.row ? row < o.row : col < o.col; }
    bool operator==(const CellRef &o) const { return row == o.row && col == o.col; }
};

struct Range {
    int top = 1, left = 1, bottom = 1, right = 1;
    bool contains(int r, int c) const { return r >= top && r <= bottom && c >= left && c <= right; }
};

// "C" -> 3, "AA" -> 27; 0 when not a column name.
int columnNumber(const QString &letters);
QString columnName(int col);
// Parses "A1", "A1:H5", "A:D" or "3:5"; throws std::invalid_argument.
Range parseRange(const QString &address);

enum class HAlign { General, Left, Center, Right };
enum class VAlign { Bottom, Center, Top };
enum class Line { None, Thin, Medium, Thick };
enum class Orientation { Portrait, Landscape };

// Colours are 0xRRGGBB.
struct Format {
    std::optional<QString> fontName;
    std::optional<double> fontSize;
    std::optional<bool> bold, italic, underline;
    std::optional<uint32_t> fontColor;
    std::optional<HAlign> hAlign;
    std::optional<VAlign> vAlign;
    std::optional<bool> wrap;
    std::optional<uint32_t> fill;
    std::optional<QString> numberFormat;
    Line top = Line::None, bottom = Line::None, left = Line::None, right = Line::None;

    bool operator==(const Format &) const = default;
    bool isDefault() const { return *this == Format{}; }
};

struct PageSetup {
    Orientation orientation = Orientation::Portrait;
    int fitWidth = 0, fitHeight = 0; // 0: not fitted
    std::optional<double> marginLeft, marginRight, marginTop, marginBottom; // inches
    bool centerHorizontally = false, centerVertically = false;
    QString header, footer;          // spreadsheet header/footer codes
    std::optional<Range> printArea;
    int repeatRowsFrom = 0, repeatRowsTo = 0;
    bool gridlines = false;
    int scale = 100;
};

class Sheet {
public:
    QString name = QStringLiteral("Sheet1");

    // Values: a QString is a text cell, any number a number cell, an invalid
    // QVariant or an empty text clears the cell. Other values are kept as
    // their text. An address naming several cells sets each of them.
    void setValue(const QString &address, const QVariant &value);
    void setValue(int row, int col, const QVariant &value);
    QVariant value(const QString &address) const;
    QVariant value(int row, int col) const;
    // Text shown for a cell (numbers in their shortest form).
    QString text(int row, int col) const;
    const QMap<CellRef, QVariant> &cells() const { return m_values; }
    // Last row/column holding a value; 0 on an empty sheet.
    int lastRow() const;
    int lastColumn() const;

    // Formatting of every cell of a range; later settings win per property.
    void setFont(const QString &range, const QString &name, double size, bool bold = false);
    void setBold(const QString &range, bool bold = true);
    void setItalic(const QString &range, bool italic = true);
    void setUnderline(const QString &range, bool underline = true);
    void setFontSize(const QString &range, double size);
    void setFontName(const QString &range, const QString &name);
    void setFontColor(const QString &range, uint32_t rgb);
    void setHAlign(const QString &range, HAlign a);
    void setVAlign(const QString &range, VAlign a);
    void setWrap(const QString &range, bool wrap = true);
    void setFill(const QString &range, uint32_t rgb);
    void setNumberFormat(const QString &range, const QString &format);
    // Lines around every cell of the range (inside lines included) ...
    void setBorders(const QString &range, Line line = Line::Thin);
    // ... or only around the range's outer edge.
    void setOutline(const QString &range, Line line = Line::Thin);
    // ... or the given line on each edge of every cell of the range.
    void setEdges(const QString &range, Line left, Line right, Line top, Line bottom);
    Format format(int row, int col) const;
    // Formatting given to whole columns ("A:D") and whole rows ("3:5") is
    // kept per band rather than per cell; these give what an otherwise
    // untouched cell of that column or row shows (nullopt: none given).
    std::optional<Format> columnFormat(int col) const;
    std::optional<Format> rowFormat(int row) const;
    QVector<Range> formatBands() const;

    // Merging keeps the top-left value only. A range overlapping earlier
    // merges grows to take them in; a single cell is not merged.
    void merge(const QString &range);
    const QVector<Range> &merges() const { return m_merges; }

    void setColumnWidth(const QString &columns, double width); // "A" or "A:C"
    void setColumnWidth(int col, double width);
    std::optional<double> columnWidth(int col) const;
    void setRowHeight(int row, double height);
    std::optional<double> rowHeight(int row) const;
    // Widths from the longest text in each column of the range ("A:D", or
    // "A1:D9" to look at those rows only). Columns with no text keep theirs.
    void autoFit(const QString &columns);

    // Sorts the rows of a range by one or two key columns (sheet column
    // numbers). Text sorts case-insensitively after numbers; empty cells last
    // in either direction; rows with equal keys keep their order. Values
    // move, formats stay with their cells. Whole columns end at lastRow().
    void sort(const QString &range, int keyColumn, bool ascending = true, int secondKeyColumn = 0,
              bool secondAscending = true);

    PageSetup &pageSetup() { return m_page; }
    const PageSetup &pageSetup() const { return m_page; }
    // Printed one page wide and, while that keeps the print at half its
    // size or more, one page tall; a longer sheet runs on over more pages,
    // one page wide, rather than shrink out of reading. A page is the
    // shorter of a letter and an A4 page in the page setup's orientation,
    // less its top and bottom margins (0.75 inch where none is set); a row
    // is as high as set, else 15 points. Called once the sheet holds all
    // its rows.
    void fitOnePageWhileReadable();
    // Cells formatted one by one (whole-row/column bands included in each).
    const QMap<CellRef, Format> &formats() const { return m_formats; }
    const QMap<int, double> &columnWidths() const { return m_colWidths; }
    const QMap<int, double> &rowHeights() const { return m_rowHeights; }

private:
    struct Band {
        Range range;
        std::function<void(Format &, int row, int col)> op;
    };
    template <typename F> void apply(const QString &range, F f);
    Format bandFormat(int row, int col) const;
    QVector<Band> m_bands;
    QMap<CellRef, QVariant> m_values;
    QMap<CellRef, Format> m_formats;
    QVector<Range> m_merges;
    QMap<int, double> m_colWidths;
    QMap<int, double> m_rowHeights;
    PageSetup m_page;
};

class Workbook {
public:
    Workbook() { m_sheets.resize(1); }
    Sheet &sheet(int index = 1) { return m_sheets[index - 1]; }
    const Sheet &sheet(int index = 1) const { return m_sheets[index - 1]; }
    int sheetCount() const { return int(m_sheets.size()); }

private:
    QVector<Sheet> m_sheets;
};

// Writes the workbook to a new .xlsx file. Returns false with a reason.
bool writeXlsx(const Workbook &book, const QString &path, QString *error);

} // namespace wb
