/*
 * Tests the wb workbook model from addresses to a file on disk. Addresses parse into a Range of
 * 1-based top, left, bottom and right, which Sheet uses to set values, formats, merges, column
 * widths and sort order. writeXlsx turns a Workbook into an .xlsx, whose XML parts are read back
 * through the unzip tool and matched with regular expressions. WorkbookOutput names a file in its
 * folder, writes it and hands it to a Shell, reporting failures through Dialogs. ScriptedDialogs
 * and RecordingShell keep what would have been shown or opened, so the tests can check it.
 */
#include "platform/dialogs.h"
#include "platform/output.h"
#include "platform/shell.h"
#include "platform/workbook.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <functional>
#include <stdexcept>

using namespace wb;

namespace {

bool sameRange(const Range &a, const Range &b)
{
    return a.top == b.top && a.left == b.left && a.bottom == b.bottom && a.right == b.right;
}

// One part of a written .xlsx; fails the test when the file is not a zip
// holding that part.
QString zipPart(const QString &file, const QString &part)
{
    // unzip -p writes the named member to standard output. The ten-second wait and the exit-code
    // check turn a missing file or part into a test failure, and the text returned is then empty.
    QProcess unzip;
    unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), file, part});
    EXPECT_TRUE(unzip.waitForFinished(10000));
    EXPECT_EQ(unzip.exitCode(), 0) << "no " << part.toStdString() << " in " << file.toStdString();
    return QString::fromUtf8(unzip.readAllStandardOutput());
}

bool has(const QString &xml, const QString &pattern)
{
    // The pattern is a regular expression, not literal text, so callers escape '.' and similar
    // characters where they mean them literally.
    return QRegularExpression(pattern).match(xml).hasMatch();
}

// The style index a sheet's XML gives a cell; -1 when it has none.
int styleOf(const QString &xml, const QString &cell)
{
    // s must follow r="…" directly, so a cell with no style, or with other attributes between the
    // two, gives -1: <c r="D5" s="3"> gives 3.
    const auto m = QRegularExpression(QStringLiteral(R"re(<c r="%1" s="(\d+)")re").arg(cell)).match(xml);
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

} // namespace

// ---- addresses ------------------------------------------------------------

TEST(WorkbookAddress, ParsesCellsRangesColumnsAndRows)
{
    // Ranges are written {top, left, bottom, right}: "B3:H3" is row 3, columns 2 to 8. Whole
    // columns run from row 1 to kMaxRows, and whole rows run from column 1 to kMaxColumns.
    const struct {
        const char *address;
        Range expected;
    } cases[] = {
        {"A1", {1, 1, 1, 1}},
        {"c7", {7, 3, 7, 3}},
        {"$B$3", {3, 2, 3, 2}},
        {" B3:H3 ", {3, 2, 3, 8}},
        {"H5:A1", {1, 1, 5, 8}}, // corners in any order
        {"A:D", {1, 1, kMaxRows, 4}},
        {"D:D", {1, 4, kMaxRows, 4}},
        {"3:5", {3, 1, 5, kMaxColumns}},
        {"XFD1048576", {kMaxRows, kMaxColumns, kMaxRows, kMaxColumns}},
        {"AA10:AB12", {10, 27, 12, 28}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.address);
        EXPECT_TRUE(sameRange(parseRange(QString::fromLatin1(c.address)), c.expected));
    }
}

TEST(WorkbookAddress, RejectsMalformedAddresses)
{
    // Each must throw invalid_argument: a lone column or row, row 0, a row before its column, a
    // range with a missing or third part, a column end paired with a row end, a column past XFD, a
    // row past kMaxRows, a sign, and a letter outside A to Z.
    for (const char *bad : {"", "A", "3", "A0", "1A", "A1:B", "A:3", "A1:B2:C3", "XFE1", "A1048577", "A-1",
                            "É1", "A1:"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(parseRange(QString::fromUtf8(bad)), std::invalid_argument);
    }
}

TEST(WorkbookAddress, ColumnNamesAndNumbersMatch)
{
    const struct {
        int number;
        const char *name;
    } cases[] = {{1, "A"}, {26, "Z"}, {27, "AA"}, {52, "AZ"}, {53, "BA"}, {702, "ZZ"}, {703, "AAA"}, {16384, "XFD"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(columnName(c.number), QString::fromLatin1(c.name));
        EXPECT_EQ(columnNumber(QString::fromLatin1(c.name)), c.number);
    }
    EXPECT_EQ(columnNumber(QStringLiteral("xfd")), 16384);
    // Neither function throws: columnNumber gives 0 for any text that is not a column name, and
    // columnName gives an empty string outside 1..16384. Lower case is accepted.
    for (const char *bad : {"", "XFE", "AAAA", "A1", "-"})
        EXPECT_EQ(columnNumber(QString::fromLatin1(bad)), 0) << bad;
    EXPECT_EQ(columnName(0), QString());
    EXPECT_EQ(columnName(16385), QString());
}

// ---- values ---------------------------------------------------------------

TEST(SheetValues, StoresTextAndNumbersAndClears)
{
    Sheet s;
    s.setValue(QStringLiteral("B2"), QStringLiteral("Oats"));
    s.setValue(3, 4, 2.5);
    s.setValue(QStringLiteral("A5"), 7);
    s.setValue(QStringLiteral("C1"), 0.1 + 0.2);
    s.setValue(QStringLiteral("E1"), 0.45f); // a Single is kept as the decimal it shows
    // 0.45f is not exactly 0.45 as a double, so this exact comparison passes only because the
    // sheet keeps the decimal the float shows.
    EXPECT_EQ(s.value(QStringLiteral("E1")).toDouble(), 0.45);
    s.setValue(QStringLiteral("E1"), QVariant());
    EXPECT_EQ(s.value(2, 2), QVariant(QStringLiteral("Oats")));
    EXPECT_EQ(s.value(QStringLiteral("D3")).toDouble(), 2.5);
    // text writes numbers as their shortest decimal, so the 0.1 + 0.2 stored in C1 reads back as
    // "0.3". A cell with nothing in it gives an empty string.
    EXPECT_EQ(s.text(3, 4), QStringLiteral("2.5"));
    EXPECT_EQ(s.text(5, 1), QStringLiteral("7"));
    EXPECT_EQ(s.text(1, 3), QStringLiteral("0.3"));
    EXPECT_EQ(s.text(9, 9), QString());
    // The extents come from the filled cells alone: row 5 from A5 and column 4 from D3, since E1
    // was cleared.
    EXPECT_EQ(s.lastRow(), 5);
    EXPECT_EQ(s.lastColumn(), 4);

    // An invalid QVariant and an empty string both clear a cell, and the extents then shrink to B2
    // and C1: row 2, column 3.
    s.setValue(QStringLiteral("A5"), QVariant());
    s.setValue(QStringLiteral("D3"), QString());
    EXPECT_FALSE(s.value(5, 1).isValid());
    EXPECT_FALSE(s.value(3, 4).isValid());
    EXPECT_EQ(s.lastRow(), 2);
    EXPECT_EQ(s.lastColumn(), 3);

    // A range value is put in each of its cells, so A7:B8 adds four cells to B2 and C1. Clearing
    // columns A:B removes those four and B2 and leaves C1. A value for whole columns throws, and
    // so does row 0.
    s.setValue(QStringLiteral("A7:B8"), QStringLiteral("x"));
    EXPECT_EQ(s.cells().size(), 2 + 4);
    s.setValue(QStringLiteral("A:B"), QVariant());
    EXPECT_EQ(s.cells().size(), 1);
    EXPECT_THROW(s.setValue(QStringLiteral("A:B"), 1), std::invalid_argument);
    EXPECT_THROW(s.setValue(0, 1, 1), std::invalid_argument);
}

// ---- formats --------------------------------------------------------------

TEST(SheetFormat, LaterSettingsWinPerProperty)
{
    Sheet s;
    // Each call changes only the properties it names: A1 keeps Arial and size 10 from the range
    // but loses bold, and B2 takes size 14 and keeps bold.
    s.setFont(QStringLiteral("A1:B2"), QStringLiteral("Arial"), 10, true);
    s.setFontSize(QStringLiteral("B2"), 14);
    s.setBold(QStringLiteral("A1"), false);
    const Format a1 = s.format(1, 1), b2 = s.format(2, 2);
    EXPECT_EQ(a1.fontName, QStringLiteral("Arial"));
    EXPECT_EQ(a1.fontSize, 10.0);
    EXPECT_EQ(a1.bold, false);
    EXPECT_EQ(b2.fontSize, 14.0);
    EXPECT_EQ(b2.bold, true);
    EXPECT_TRUE(s.format(3, 3).isDefault());
}

TEST(SheetFormat, OutlineDrawsOnlyTheEdgeBordersDrawEveryCell)
{
    Sheet s;
    // The outline gives each edge cell only its outer sides: corner B2 gets top and left, D3 gets
    // its right side only, and the inner C3 stays default. setBorders then gives every cell thin
    // lines on all four sides.
    s.setOutline(QStringLiteral("B2:D4"), Line::Medium);
    const Format corner = s.format(2, 2), middle = s.format(3, 3), rightEdge = s.format(3, 4);
    EXPECT_EQ(corner.top, Line::Medium);
    EXPECT_EQ(corner.left, Line::Medium);
    EXPECT_EQ(corner.bottom, Line::None);
    EXPECT_EQ(corner.right, Line::None);
    EXPECT_TRUE(middle.isDefault());
    EXPECT_EQ(rightEdge.right, Line::Medium);
    EXPECT_EQ(rightEdge.top, Line::None);

    s.setBorders(QStringLiteral("B2:D4"));
    for (const Format &f : {s.format(3, 3), s.format(2, 2)})
        EXPECT_TRUE(f.top == Line::Thin && f.bottom == Line::Thin && f.left == Line::Thin && f.right == Line::Thin);
}

TEST(SheetFormat, WholeColumnsAndRowsReachCellsFormattedBeforeAndAfter)
{
    // Column, row and cell settings combine in the order they were made. A1's earlier bold stays
    // and takes the column's size 9. B5's italic starts from size 9, then its own later size 12
    // wins. Row 1's fill reaches column 300, which has no column format, and row 900000 of column
    // B still takes size 9.
    Sheet s;
    s.setBold(QStringLiteral("A1"));
    s.setFontSize(QStringLiteral("A:B"), 9);     // reaches A1, formatted before
    s.setItalic(QStringLiteral("B5"));           // starts from the column's size
    s.setFill(QStringLiteral("1:1"), 0xFF0000);  // row 1 across every column
    s.setFontSize(QStringLiteral("B5"), 12);     // the cell's own setting is later

    EXPECT_EQ(s.format(1, 1).bold, true);
    EXPECT_EQ(s.format(1, 1).fontSize, 9.0);
    EXPECT_EQ(s.format(1, 1).fill, 0xFF0000u);
    EXPECT_EQ(s.format(5, 2).italic, true);
    EXPECT_EQ(s.format(5, 2).fontSize, 12.0);
    EXPECT_EQ(s.format(5, 2).fill, std::nullopt);
    EXPECT_EQ(s.format(1, 300).fill, 0xFF0000u);
    EXPECT_EQ(s.format(1, 300).fontSize, std::nullopt);
    EXPECT_EQ(s.format(900000, 2).fontSize, 9.0);

    // columnFormat and rowFormat return a value only for a line given a whole-line format, so
    // column 3 and row 2 have none.
    ASSERT_TRUE(s.columnFormat(2).has_value());
    EXPECT_EQ(s.columnFormat(2)->fontSize, 9.0);
    EXPECT_FALSE(s.columnFormat(3).has_value());
    EXPECT_EQ(s.rowFormat(1)->fill, 0xFF0000u);
    EXPECT_FALSE(s.rowFormat(2).has_value());
    // Whole columns are never expanded cell by cell.
    EXPECT_LE(s.formats().size(), 2);
}

// ---- merges ---------------------------------------------------------------

TEST(SheetMerge, KeepsTheTopLeftValueAndJoinsOverlaps)
{
    Sheet s;
    // Merging clears every cell of the range but its top-left: B1's "lost" goes, and A2, outside
    // the range, stays.
    s.setValue(QStringLiteral("A1"), QStringLiteral("Title"));
    s.setValue(QStringLiteral("B1"), QStringLiteral("lost"));
    s.setValue(QStringLiteral("A2"), QStringLiteral("kept"));
    s.merge(QStringLiteral("A1:C1"));
    EXPECT_EQ(s.text(1, 1), QStringLiteral("Title"));
    EXPECT_FALSE(s.value(1, 2).isValid());
    EXPECT_EQ(s.text(2, 1), QStringLiteral("kept"));

    // A merge that overlaps an existing one is joined with it into their bounding range, here
    // A1:D2, which also clears A2.
    s.merge(QStringLiteral("C1:D2")); // overlaps A1:C1
    ASSERT_EQ(s.merges().size(), 1);
    EXPECT_TRUE(sameRange(s.merges()[0], Range{1, 1, 2, 4}));
    EXPECT_FALSE(s.value(2, 1).isValid());

    // F6 and F6:F7 overlap and become one merge, so the count rises only to two, alongside A1:D2.
    s.merge(QStringLiteral("F6"));
    s.merge(QStringLiteral("F6:F7"));
    EXPECT_EQ(s.merges().size(), 2);
}

// ---- column widths --------------------------------------------------------

TEST(SheetAutoFit, WidthFollowsTheLongestTextOfEachColumn)
{
    // A width is 1.1 per character of the longest line plus 2. Column A: "Barley" gives 6·1.1+2 =
    // 8.6, since the title merged across A:C is skipped. Column B: "abcdefgh" beats "1234.5" and
    // gives 10.8. Column D: "Rye" in a one-column merge gives 5.3. Column C has no text and keeps
    // 5, and E lies outside the range.
    Sheet s;
    s.setValue(QStringLiteral("A1"), QStringLiteral("A title far longer than any entry"));
    s.merge(QStringLiteral("A1:C1"));              // spans columns: ignored
    s.setValue(QStringLiteral("A2"), QStringLiteral("Oats"));
    s.setValue(QStringLiteral("A3"), QStringLiteral("Barley"));
    s.setValue(QStringLiteral("B2"), 1234.5);       // "1234.5"
    s.setValue(QStringLiteral("B3"), QStringLiteral("ab\nabcdefgh")); // longest line counts
    s.setValue(QStringLiteral("D2"), QStringLiteral("Rye"));
    s.merge(QStringLiteral("D2:D3"));               // one column: counts
    s.setColumnWidth(QStringLiteral("C"), 5);       // no text of its own
    s.setValue(QStringLiteral("E9"), QStringLiteral("outside"));

    s.autoFit(QStringLiteral("A:D"));
    EXPECT_DOUBLE_EQ(*s.columnWidth(1), 6 * 1.1 + 2);
    EXPECT_DOUBLE_EQ(*s.columnWidth(2), 8 * 1.1 + 2);
    EXPECT_DOUBLE_EQ(*s.columnWidth(3), 5);
    EXPECT_DOUBLE_EQ(*s.columnWidth(4), 3 * 1.1 + 2);
    EXPECT_FALSE(s.columnWidth(5).has_value());

    // Only row 2 is considered, so "Oats" gives 4·1.1+2 = 6.4. A lone row address such as "7" is
    // refused.
    s.autoFit(QStringLiteral("A2:A2")); // only the rows named
    EXPECT_DOUBLE_EQ(*s.columnWidth(1), 4 * 1.1 + 2);
    s.autoFit(QStringLiteral("E"));
    EXPECT_DOUBLE_EQ(*s.columnWidth(5), 7 * 1.1 + 2);
    EXPECT_THROW(s.autoFit(QStringLiteral("7")), std::invalid_argument);
}

// ---- sorting --------------------------------------------------------------

namespace {

// Column A: the key; column B: the row's original position.
Sheet sortSheet(const QVariantList &keys)
{
    // Row 1 holds a header, and row i+2 holds key i in A and its 1-based original position in B,
    // so after a sort column B shows where each row came from.
    Sheet s;
    s.setValue(QStringLiteral("A1"), QStringLiteral("Key"));
    for (int i = 0; i < keys.size(); ++i) {
        s.setValue(i + 2, 1, keys[i]);
        s.setValue(i + 2, 2, i + 1);
    }
    return s;
}

QStringList column(const Sheet &s, int col, int from, int to)
{
    // Collects the text of rows from..to in column col, both ends included.
    QStringList out;
    for (int r = from; r <= to; ++r)
        out << s.text(r, col);
    return out;
}

} // namespace

TEST(SheetSort, NumbersThenTextThenEmptyAndEqualKeysKeepOrder)
{
    // Ascending order puts numbers first by value, then text compared without case, then empty
    // keys. Equal keys keep their order: the two 10s stay as rows 2 then 8, and "Apple" (4) stays
    // before "apple" (6).
    const QVariantList keys{QStringLiteral("pear"), 10, QVariant(), QStringLiteral("Apple"), 2.5,
                            QStringLiteral("apple"), QStringLiteral("banana"), 10};
    Sheet up = sortSheet(keys);
    // The bold set on A2 stays at A2 after the sort, so formats do not move with the values.
    up.setBold(QStringLiteral("A2"));
    up.sort(QStringLiteral("A2:B9"), 1);
    EXPECT_EQ(column(up, 1, 2, 9), (QStringList{"2.5", "10", "10", "Apple", "apple", "banana", "pear", ""}));
    EXPECT_EQ(column(up, 2, 2, 9), (QStringList{"5", "2", "8", "4", "6", "7", "1", "3"}));
    EXPECT_EQ(up.text(1, 1), QStringLiteral("Key")); // outside the range
    EXPECT_EQ(up.format(2, 1).bold, true);           // formats stay with the cell

    Sheet down = sortSheet(keys);
    // Descending reverses numbers and text, but the empty key still comes last and equal keys
    // still keep their order, so "Apple" stays before "apple".
    down.sort(QStringLiteral("A2:B9"), 1, false);
    EXPECT_EQ(column(down, 1, 2, 9), (QStringList{"pear", "banana", "Apple", "apple", "10", "10", "2.5", ""}));
    EXPECT_EQ(column(down, 2, 2, 9), (QStringList{"1", "7", "4", "6", "2", "8", "5", "3"}));
}

TEST(SheetSort, SecondKeyBreaksTiesAndWholeColumnsStopAtTheLastRow)
{
    Sheet s;
    const char *rows[][2] = {{"Lunch", "Soup"}, {"Breakfast", "Oats"}, {"Lunch", "Bread"}, {"Breakfast", "Eggs"}};
    for (int i = 0; i < 4; ++i) {
        s.setValue(i + 1, 1, QString::fromLatin1(rows[i][0]));
        s.setValue(i + 1, 2, QString::fromLatin1(rows[i][1]));
    }
    // Column A ascending puts Breakfast first, and column B descending then orders each group:
    // Oats before Eggs, Soup before Bread. The whole columns are sorted only down to the last
    // filled row, so lastRow stays 4.
    s.sort(QStringLiteral("A:B"), 1, true, 2, false);
    EXPECT_EQ(column(s, 2, 1, 4), (QStringList{"Oats", "Eggs", "Soup", "Bread"}));
    EXPECT_EQ(s.lastRow(), 4);

    // A key column outside the range's two columns throws, whether it is the first or the second
    // key.
    EXPECT_THROW(s.sort(QStringLiteral("A1:B4"), 3), std::invalid_argument);
    EXPECT_THROW(s.sort(QStringLiteral("A1:B4"), 1, true, 5), std::invalid_argument);
}

// ---- the .xlsx file -------------------------------------------------------

// Printed one page wide, and one page tall while the print keeps half its
// size or more: some 91 rows of 15 points on a portrait page with the
// default margins, 60 on a landscape page with margins of an inch.
TEST(SheetPage, OnePageTallWhileThePrintStaysReadable)
{
    // fitWidth is set to 1 in every case. fitHeight is 1 when the rows fit one page at half size
    // or more, and 0 otherwise. Landscape with inch margins takes 60 rows of 15 points, that is
    // 900, while 31 rows of 30 points make 930, so that case gets 0.
    const struct {
        const char *what;
        Orientation orientation;
        double margins; // top and bottom; 0: none set
        int rows;
        double rowHeight; // 0: the default
        int fitHeight;
    } cases[] = {
        {"portrait, 91 rows", Orientation::Portrait, 0, 91, 0, 1},
        {"portrait, 92 rows", Orientation::Portrait, 0, 92, 0, 0},
        {"landscape, 60 rows", Orientation::Landscape, 1, 60, 0, 1},
        {"landscape, 61 rows", Orientation::Landscape, 1, 61, 0, 0},
        {"landscape, 31 rows of twice the height", Orientation::Landscape, 1, 31, 30, 0},
    };
    for (const auto &c : cases) {
        Sheet s;
        s.pageSetup().orientation = c.orientation;
        if (c.margins > 0)
            s.pageSetup().marginTop = s.pageSetup().marginBottom = c.margins;
        for (int r = 1; r <= c.rows; ++r) {
            s.setValue(r, 1, r);
            if (c.rowHeight > 0)
                s.setRowHeight(r, c.rowHeight);
        }
        s.fitOnePageWhileReadable();
        EXPECT_EQ(s.pageSetup().fitWidth, 1) << c.what;
        EXPECT_EQ(s.pageSetup().fitHeight, c.fitHeight) << c.what;
    }
}

TEST(WorkbookFile, HoldsValuesMergesFormatsAndPageSetup)
{
    // One sheet uses each feature the writer handles, and four of the file's XML parts are then
    // read back to check it.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("menu.xlsx"));

    Workbook book;
    Sheet &s = book.sheet();
    s.name = QStringLiteral("Menu");
    s.setValue(QStringLiteral("A1"), QStringLiteral("Weekly menu & notes"));
    s.merge(QStringLiteral("A1:C1"));
    s.setFont(QStringLiteral("A1"), QStringLiteral("Arial"), 14, true);
    s.setOutline(QStringLiteral("A1:C1"), Line::Medium);
    s.setValue(QStringLiteral("A2"), QStringLiteral("Oats"));
    s.setValue(QStringLiteral("B2"), 2.5);
    s.setValue(QStringLiteral("C2"), 0); // zero is a number, not an empty cell
    s.setValue(QStringLiteral("A3"), 42);
    s.merge(QStringLiteral("A3:A4")); // a number in a merge
    s.setFill(QStringLiteral("B2"), 0xFF0000);
    s.setFontColor(QStringLiteral("B2"), 0x000000);
    s.setNumberFormat(QStringLiteral("B2"), QStringLiteral("0.00"));
    s.setBold(QStringLiteral("D:D"));
    s.setFill(QStringLiteral("5:5"), 0x00FF00); // crosses column D at D5
    s.setColumnWidth(QStringLiteral("A"), 30);
    s.setRowHeight(2, 25);
    PageSetup &p = s.pageSetup();
    p.orientation = Orientation::Landscape;
    p.fitWidth = 1;
    p.marginLeft = 0.5;
    p.centerHorizontally = true;
    p.header = QStringLiteral("&CMenu");
    p.footer = QStringLiteral("&RPage &P");
    p.printArea = parseRange(QStringLiteral("A1:C4"));
    p.repeatRowsFrom = 1;
    p.repeatRowsTo = 2;
    p.gridlines = true;

    QString error;
    // writeXlsx returns false and fills in the error text when it refuses, and the assertion
    // prints that text.
    ASSERT_TRUE(writeXlsx(book, path, &error)) << error.toStdString();

    const QString sheet = zipPart(path, QStringLiteral("xl/worksheets/sheet1.xml"));
    const QString strings = zipPart(path, QStringLiteral("xl/sharedStrings.xml"));
    const QString styles = zipPart(path, QStringLiteral("xl/styles.xml"));
    const QString workbook = zipPart(path, QStringLiteral("xl/workbook.xml"));

    // Text goes to the shared strings with & escaped as &amp;, and its cell refers to it with
    // t="s" and an index. Numbers, 0 included, are written in the cell's own <v>.
    EXPECT_TRUE(strings.contains(QStringLiteral("Weekly menu &amp; notes")));
    EXPECT_TRUE(strings.contains(QStringLiteral("<t>Oats</t>")));
    EXPECT_TRUE(has(sheet, QStringLiteral(R"(<c r="A1"[^>]* t="s"[^>]*><v>\d+</v>)")));
    EXPECT_TRUE(has(sheet, QStringLiteral(R"(<c r="B2"[^>]*><v>2.5</v>)")));
    EXPECT_TRUE(has(sheet, QStringLiteral(R"(<c r="C2"[^>]*><v>0</v>)")));
    EXPECT_TRUE(has(sheet, QStringLiteral(R"(<c r="A3"[^>]*><v>42</v>)")));
    // The merge's other cells keep their own borders (the outline's right end).
    EXPECT_NE(styleOf(sheet, QStringLiteral("C1")), styleOf(sheet, QStringLiteral("A1")));
    EXPECT_NE(styleOf(sheet, QStringLiteral("C1")), styleOf(sheet, QStringLiteral("B1")));
    EXPECT_TRUE(sheet.contains(QStringLiteral(R"(<mergeCell ref="A1:C1"/>)")));
    EXPECT_TRUE(sheet.contains(QStringLiteral(R"(<mergeCell ref="A3:A4"/>)")));
    EXPECT_TRUE(has(sheet, QStringLiteral(R"(<col min="1" max="1" width="30\.7109375" customWidth="1"/>)")));
    // Bold on D:D becomes a style on column 4, and the fill on row 5 becomes the row's style with
    // customFormat.
    EXPECT_TRUE(has(sheet, QStringLiteral(R"(<col min="4" max="4" [^>]*style="\d+")")));
    const auto row5 = QRegularExpression(QStringLiteral(R"re(<row r="5"[^>]* s="(\d+)" customFormat="1")re")).match(sheet);
    ASSERT_TRUE(row5.hasMatch());
    // Bold from the column and fill from the row: neither style alone.
    const int d5 = styleOf(sheet, QStringLiteral("D5"));
    EXPECT_GT(d5, 0);
    EXPECT_NE(d5, row5.captured(1).toInt());
    // E5 has no cell of its own, so styleOf finds nothing and gives -1.
    EXPECT_EQ(styleOf(sheet, QStringLiteral("E5")), -1); // the row's own style covers it
    EXPECT_TRUE(has(sheet, QStringLiteral(R"(<row r="2"[^>]* ht="25" customHeight="1")")));
    EXPECT_TRUE(has(sheet, QStringLiteral(R"(<pageSetup [^>]*orientation="landscape")")));
    // fitHeight was never set, and the file gives fitToHeight="0" next to the landscape
    // orientation.
    EXPECT_TRUE(has(sheet, QStringLiteral(R"(<pageSetup [^>]*fitToHeight="0")")));
    EXPECT_TRUE(has(sheet, QStringLiteral(R"(<printOptions [^>]*horizontalCentered="1")")));
    EXPECT_TRUE(has(sheet, QStringLiteral(R"(<printOptions [^>]*gridLines="1")")));
    EXPECT_TRUE(has(sheet, QStringLiteral(R"(<pageMargins left="0.5")")));
    // The header and footer codes keep their & as &amp; in the XML.
    EXPECT_TRUE(sheet.contains(QStringLiteral("<oddHeader>&amp;CMenu</oddHeader>")));
    EXPECT_TRUE(sheet.contains(QStringLiteral("<oddFooter>&amp;RPage &amp;P</oddFooter>")));
    EXPECT_TRUE(has(workbook, QStringLiteral(R"(<sheet name="Menu")")));
    // The print area and the rows repeated on each page are written into workbook.xml as absolute
    // references prefixed by the sheet name: rows 1 to 2 become Menu!$1:$2.
    EXPECT_TRUE(workbook.contains(QStringLiteral("Menu!$A$1:$C$4")));
    EXPECT_TRUE(workbook.contains(QStringLiteral("Menu!$1:$2")));
    EXPECT_TRUE(styles.contains(QStringLiteral(R"(<name val="Arial"/>)")));
    EXPECT_TRUE(styles.contains(QStringLiteral(R"(<fgColor rgb="FFFF0000"/>)")));
    EXPECT_TRUE(styles.contains(QStringLiteral(R"(<color rgb="FF000000"/>)")));
    EXPECT_TRUE(styles.contains(QStringLiteral(R"(formatCode="0.00")")));
    EXPECT_TRUE(styles.contains(QStringLiteral(R"(<left style="medium">)")));
}

// Texts that a spreadsheet would take for a formula, typed into a name or a
// box, are stored as text cells: never a formula, never a number.
TEST(WorkbookFile, TextThatLooksLikeAFormulaStaysText)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("texts.xlsx"));
    // Each text begins with =, +, -, or @, the first characters a spreadsheet would read as the
    // start of a formula.
    const QString texts[] = {QStringLiteral("=1+2"), QStringLiteral("+1"), QStringLiteral("-1"),
                             QStringLiteral("@SUM(A1:A2)"), QStringLiteral("=HYPERLINK(\"http://x\")")};
    Workbook book;
    for (int r = 1; r <= 5; ++r)
        book.sheet().setValue(QStringLiteral("A%1").arg(r), texts[r - 1]);
    book.sheet().merge(QStringLiteral("B1:C1"));
    // B1 is the top-left of a merge made beforehand, and the value set there is still written as
    // text.
    book.sheet().setValue(QStringLiteral("B1"), QStringLiteral("=1+2"));
    QString error;
    ASSERT_TRUE(writeXlsx(book, path, &error)) << error.toStdString();

    const QString sheet = zipPart(path, QStringLiteral("xl/worksheets/sheet1.xml"));
    const QString strings = zipPart(path, QStringLiteral("xl/sharedStrings.xml"));
    EXPECT_FALSE(sheet.contains(QStringLiteral("<f>")));
    for (const char *cell : {"A1", "A2", "A3", "A4", "A5", "B1"})
        EXPECT_TRUE(has(sheet, QStringLiteral(R"(<c r="%1"[^>]* t="s"[^>]*><v>\d+</v>)").arg(QLatin1String(cell)))) << cell;
    // The shared strings escape <, > and & but leave quotes as they are. toHtmlEscaped also
    // escapes quotes, so the replace undoes that before searching.
    for (const QString &t : texts)
        EXPECT_TRUE(strings.contains(t.toHtmlEscaped().replace(QStringLiteral("&quot;"), QStringLiteral("\""))))
            << t.toStdString();
}

TEST(WorkbookFile, FailuresGiveAReasonAndLeaveNoFile)
{
    QTemporaryDir dir;
    // Each case gives writeXlsx one reason to refuse, and words the error must contain: a missing
    // parent folder, a folder as the path, a sheet name with '/', 40000 characters in C4, a
    // 300-character header, and a scale of 5.
    const struct {
        const char *what;
        QString path;
        std::function<void(Sheet &)> change;
        const char *reason;
    } cases[] = {
        {"missing folder", dir.filePath(QStringLiteral("no/such/menu.xlsx")), nullptr, "does not exist"},
        {"path is a folder", dir.path(), nullptr, "is a folder"},
        {"bad sheet name", dir.filePath(QStringLiteral("a.xlsx")),
         [](Sheet &s) { s.name = QStringLiteral("Week 1/2"); }, "Sheet name"},
        {"text too long", dir.filePath(QStringLiteral("b.xlsx")),
         [](Sheet &s) { s.setValue(QStringLiteral("C4"), QString(40000, QLatin1Char('x'))); }, "Cell C4"},
        {"header too long", dir.filePath(QStringLiteral("c.xlsx")),
         [](Sheet &s) { s.pageSetup().header = QString(300, QLatin1Char('h')); }, "Page header"},
        {"scale", dir.filePath(QStringLiteral("d.xlsx")), [](Sheet &s) { s.pageSetup().scale = 5; }, "scale"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        Workbook book;
        book.sheet().setValue(QStringLiteral("A1"), QStringLiteral("x"));
        if (c.change)
            c.change(book.sheet());
        QString error;
        EXPECT_FALSE(writeXlsx(book, c.path, &error));
        EXPECT_TRUE(error.contains(QString::fromLatin1(c.reason))) << error.toStdString();
        // The temporary folder itself exists before and after the call, so only the other paths
        // are checked for a file left behind.
        if (c.path != dir.path()) {
            EXPECT_FALSE(QFileInfo::exists(c.path));
        }
    }
    // With a null error pointer the call still refuses and returns false.
    EXPECT_FALSE(writeXlsx(Workbook(), dir.filePath(QStringLiteral("no/x.xlsx")), nullptr));
}

// ---- handing the file to the user -----------------------------------------

namespace {
// The names an output folder gives its workbooks at one moment.
class FileNames : public testing::Test {
protected:
    // out writes into the temporary folder, and the fixed moment in when makes every name
    // predictable.
    QTemporaryDir dir;
    ScriptedDialogs dialogs;
    RecordingShell shell;
    WorkbookOutput out{dialogs, shell, dir.path()};
    const QDateTime when{QDate(2026, 12, 12), QTime(14, 5, 33)};
};
} // namespace

TEST_F(FileNames, ComeFromTheTitleAndTime)
{

    EXPECT_EQ(QFileInfo(out.pathFor(QStringLiteral("Recipe - Beef Stew"), when)).fileName(),
              QStringLiteral("Recipe - Beef Stew 2026-12-12 14.05.33.xlsx"));
    EXPECT_EQ(QFileInfo(out.pathFor(QStringLiteral("a/b\\c:d*e?f\"g<h>i|j\tk"), when)).fileName(),
              QStringLiteral("a-b-c-d-e-f-g-h-i-j-k 2026-12-12 14.05.33.xlsx"));
    EXPECT_EQ(QFileInfo(out.pathFor(QString(), when)).fileName(), QStringLiteral("Workbook 2026-12-12 14.05.33.xlsx"));

    // pathFor creates nothing: it only looks at the folder, so the test creates each file itself.
    // While the name is taken, " (2)", then " (3)", goes before the extension.
    const QString first = out.pathFor(QStringLiteral("Menu"), when);
    EXPECT_EQ(QFileInfo(first).absolutePath(), QDir(dir.path()).absolutePath());
    QFile(first).open(QIODevice::WriteOnly);
    const QString second = out.pathFor(QStringLiteral("Menu"), when);
    EXPECT_TRUE(second.endsWith(QStringLiteral("Menu 2026-12-12 14.05.33 (2).xlsx")));
    QFile(second).open(QIODevice::WriteOnly);
    EXPECT_TRUE(out.pathFor(QStringLiteral("Menu"), when).endsWith(QStringLiteral(" (3).xlsx")));

    EXPECT_TRUE(WorkbookOutput::defaultFolder().endsWith(QStringLiteral("/Mensaro")));
}

// Titles in any script, of every length up to 255 characters: the title is
// shortened between two characters until the encoded file name takes at
// most 255 bytes, and the file can be written.
TEST_F(FileNames, LongTitlesInAnyScriptAreShortenedBetweenCharacters)
{
    const QString head = QStringLiteral("Recipe - "), tail = QStringLiteral(" 2026-12-12 14.05.33.xlsx");
    // The characters differ in UTF-16 length: 1 unit for CJK and plain Hebrew, 3 for the pointed
    // letter, 2 for the emoji and 4 with the skin tone. A cut must never split one.
    const struct {
        const char *script;
        QString character;
    } cases[] = {
        {"CJK", QStringLiteral("\u98DF")},
        {"Hebrew", QStringLiteral("\u05E9")},
        {"pointed Hebrew", QStringLiteral("\u05E9\u05B8\u05C1")},
        {"emoji", QStringLiteral("\U0001F372")},
        {"emoji with a skin tone", QStringLiteral("\U0001F44D\U0001F3FD")},
    };
    Workbook book;
    book.sheet().setValue(QStringLiteral("A1"), QStringLiteral("Soup"));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.script);
        for (int n = 1; n <= 255; ++n) {
            const QString title = head + c.character.repeated(n);
            const QString path = out.pathFor(title, when);
            const QString name = QFileInfo(path).fileName();
            ASSERT_TRUE(name.endsWith(tail)) << n;
            ASSERT_LE(QFile::encodeName(name).size(), 255) << n;
            // A start of the title in whole characters, the longest that fits.
            const QString kept = name.chopped(tail.size());
            ASSERT_TRUE(title.startsWith(kept)) << n;
            EXPECT_EQ((kept.size() - head.size()) % c.character.size(), 0) << n;
            if (kept != title)
                EXPECT_GT(QFile::encodeName(kept + c.character + tail).size(), 255) << n;
            // Creating and removing the file shows that the file system takes the name.
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << n << " " << file.errorString().toStdString();
            file.remove();
        }
        // The longest title gives a workbook, and so does a second one of
        // that name, whose number takes room from the title.
        const QString title = head + c.character.repeated(255);
        // show writes the workbook under the current time. Copying it to the name for when
        // occupies that name, so the next pathFor adds " (2)", which must still fit in 255 bytes
        // by taking room from the title.
        const QString first = out.show(book, title);
        ASSERT_FALSE(first.isEmpty()) << dialogs.last().toStdString();
        ASSERT_TRUE(QFile(first).copy(out.pathFor(title, when)));
        const QString numbered = out.pathFor(title, when);
        EXPECT_TRUE(numbered.endsWith(QStringLiteral(" (2).xlsx")));
        EXPECT_LE(QFile::encodeName(QFileInfo(numbered).fileName()).size(), 255);
        EXPECT_TRUE(QFile(first).copy(numbered));
    }
    // None of the shortened or numbered names made show report a failure.
    EXPECT_TRUE(dialogs.messages.isEmpty());
}

TEST(WorkbookOutput, WritesIntoANewFolderAndOpensTheFile)
{
    QTemporaryDir dir;
    ScriptedDialogs dialogs;
    RecordingShell shell;
    // The folder does not exist yet, so show has to create both levels before it writes.
    WorkbookOutput out(dialogs, shell, dir.filePath(QStringLiteral("out/Mensaro")));
    Workbook book;
    book.sheet().setValue(QStringLiteral("A1"), QStringLiteral("Soup"));

    // The '/' in the title becomes '-'. The time is the real one, so the name is matched by a
    // pattern. The path goes to the shell, and no dialog is shown.
    const QString path = out.show(book, QStringLiteral("Recipe - Soup/Stew"));
    ASSERT_FALSE(path.isEmpty()) << dialogs.last().toStdString();
    EXPECT_TRUE(QRegularExpression(QStringLiteral(R"(^Recipe - Soup-Stew \d{4}-\d\d-\d\d \d\d\.\d\d\.\d\d\.xlsx$)"))
                    .match(QFileInfo(path).fileName())
                    .hasMatch())
        << path.toStdString();
    EXPECT_EQ(shell.targets, QStringList{path});
    EXPECT_TRUE(dialogs.shown.isEmpty());
    EXPECT_TRUE(zipPart(path, QStringLiteral("xl/sharedStrings.xml")).contains(QStringLiteral("Soup")));

    // The desktop refusing to open it is reported with its reason, the file stays.
    shell.accept = false;
    shell.refusal = QStringLiteral("The desktop has no spreadsheet program to open it.");
    const QString again = out.show(book, QStringLiteral("Recipe - Soup"));
    EXPECT_TRUE(QFileInfo::exists(again));
    ASSERT_EQ(dialogs.messages.size(), 1);
    // The message names the saved path in native separators, followed by the shell's own refusal
    // text.
    EXPECT_EQ(dialogs.messages[0], QStringLiteral("The workbook was saved as %1 but could not be opened. The desktop "
                                                  "has no spreadsheet program to open it.")
                                       .arg(QDir::toNativeSeparators(again)));
}

TEST(WorkbookOutput, FailureShowsTheReasonAndOpensNothing)
{
    QTemporaryDir dir;
    // A plain file where the folder should be, or as the parent of it, means the folder cannot be
    // made. show then returns an empty string, shows one message and opens nothing.
    const QString blocker = dir.filePath(QStringLiteral("file"));
    QFile(blocker).open(QIODevice::WriteOnly);
    ScriptedDialogs dialogs;
    RecordingShell shell;
    Workbook book;

    for (const QString &folder : {blocker, blocker + QStringLiteral("/below")}) {
        SCOPED_TRACE(folder.toStdString());
        dialogs.clear();
        WorkbookOutput out(dialogs, shell, folder);
        EXPECT_EQ(out.show(book, QStringLiteral("Menu")), QString());
        ASSERT_EQ(dialogs.messages.size(), 1);
        EXPECT_TRUE(dialogs.messages[0].startsWith(QStringLiteral("The workbook could not be written: ")));
        EXPECT_TRUE(shell.targets.isEmpty());
    }

    // A failure inside the writer reaches the user the same way.
    dialogs.clear();
    // A sheet name in brackets makes the writer refuse, and its reason reaches the single message,
    // while no file is left in the folder.
    book.sheet().name = QStringLiteral("[bad]");
    WorkbookOutput out(dialogs, shell, dir.filePath(QStringLiteral("ok")));
    EXPECT_EQ(out.show(book, QStringLiteral("Menu")), QString());
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_TRUE(dialogs.messages[0].contains(QStringLiteral("Sheet name")));
    EXPECT_TRUE(shell.targets.isEmpty());
    EXPECT_TRUE(QDir(dir.filePath(QStringLiteral("ok"))).isEmpty());
}
