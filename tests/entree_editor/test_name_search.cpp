// The editors' name search: the matching over list positions and the
// controller over its controls.
#include "entree_editor/name_search.h"
#include "platform/dialogs.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

// Entrees at positions 10001.. and ingredients at 1.., with record IDs apart
// from their positions so the two kinds of item data differ.
struct Names {
    std::unique_ptr<Catalogue> cat = std::make_unique<Catalogue>();
    Names()
    {
        const QStringList entrees{QStringLiteral("Apple Pie"), QStringLiteral("Beef pie with pie crust"),
                                  QStringLiteral("Chili*"), QStringLiteral("Crème brûlée")};
        for (int i = 0; i < entrees.size(); ++i)
            put(10001 + i, 15000 + i, entrees[i]);
        // With four entrees this stores 10004, the position of the last one. The search range runs
        // from kFirstEntreePos up to this value.
        cat->gLastEntreePos = int16_t(10000 + entrees.size());
        // "Pie cherries" contains "pie" but lies in the ingredient range. The entree search for
        // "PIE" must not return it, which shows that the range limits matching.
        put(1, 4000, QStringLiteral("Pie cherries"));
        put(2, 3000, QStringLiteral("Salt"));
        cat->gLastIngrPos = 2;
    }
    void put(int pos, int id, const QString &name)
    {
        // put writes the position-to-ID and ID-to-position maps and the name keyed by ID. A later
        // put can therefore extend the list in the middle of a test.
        cat->gAlphaID[size_t(pos)] = int16_t(id);
        cat->gAlphaPos[size_t(id)] = int16_t(pos);
        cat->gName[size_t(id)] = name;
    }
};

// Flattens results into text/position pairs so EXPECT_EQ can compare whole vectors and print any
// mismatch.
std::vector<std::pair<QString, int>> entries(const EntryList &list)
{
    std::vector<std::pair<QString, int>> out;
    for (const ListEntry &e : list)
        out.emplace_back(e.text, e.pos);
    return out;
}

using Found = std::vector<std::pair<QString, int>>;

// "Beef pie with pie crust" matches "PIE" twice but is listed once. "e p" matches only across
// "Apple Pie". "*" matches a literal asterisk, so only "Chili*" is found. Empty text finds
// nothing.
TEST(SearchNames, MatchesPiecesIgnoringCaseOncePerRecordInListOrder)
{
    Names n;
    const Catalogue &cat = *n.cat;
    struct Case {
        const char *text;
        Found found;
    } cases[] = {
        {"PIE", {{"Apple Pie", 10001}, {"Beef pie with pie crust", 10002}}},
        {"e p", {{"Apple Pie", 10001}}},
        {"chili*", {{"Chili*", 10003}}},
        {"*", {{"Chili*", 10003}}},
        {"BRÛLÉE", {{"Crème brûlée", 10004}}},
        {"pudding", {}},
        {"", {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(entries(SearchNames(cat, cat.gName, kFirstEntreePos, cat.gLastEntreePos,
                                      QString::fromUtf8(c.text), SearchItemData::Position)),
                  c.found)
            << c.text;
}

// With SearchItemData::RecordID, each entry carries the record ID (4000) instead of the list
// position (1).
TEST(SearchNames, IngredientRangeCarriesRecordIDs)
{
    Names n;
    const Catalogue &cat = *n.cat;
    EXPECT_EQ(entries(SearchNames(cat, cat.gName, kFirstIngrPos, cat.gLastIngrPos, QStringLiteral("pie"),
                                  SearchItemData::RecordID)),
              (Found{{"Pie cherries", 4000}}));
}

// Every widget is parented to window, so destroying window deletes them. controls() hands them
// over in the order NameSearchControls takes.
struct Controls {
    QWidget window;
    QPushButton *toggle = new QPushButton(&window), *cancel = new QPushButton(&window),
                *search = new QPushButton(&window);
    QGroupBox *frame = new QGroupBox(&window);
    QLineEdit *text = new QLineEdit(&window);
    QComboBox *mainList = new QComboBox(&window), *results = new QComboBox(&window);
    NameSearchControls controls() { return {toggle, frame, text, cancel, search, mainList, results}; }
};

TEST(NameSearchControl, SearchListAllAndCancel)
{
    Names n;
    Controls c;
    ScriptedDialogs dialogs;
    // The search gets a pointer to gLastEntreePos rather than its value. This is why the entree
    // added further down is still inside the searched range.
    NameSearch s(c.controls(), {n.cat.get(), &n.cat->gName, kFirstEntreePos, &n.cat->gLastEntreePos,
                                SearchItemData::Position},
                 dialogs);
    EXPECT_EQ(c.toggle->text(), "Search");
    EXPECT_EQ(c.frame->title(), "Type in your search criteria.  Wildcards (*) are NOT permitted");
    EXPECT_TRUE(c.frame->isHidden());
    EXPECT_TRUE(c.results->isHidden());

    // Toggle opens the frame over the result list.
    c.toggle->click();
    EXPECT_FALSE(c.frame->isHidden());
    EXPECT_FALSE(c.results->isHidden());
    EXPECT_TRUE(c.mainList->isHidden());

    // The list grew after the search was set up: the new last entree is found.
    n.put(10005, 15010, QStringLiteral("Shepherd's pie"));
    n.cat->gLastEntreePos = 10005;
    c.text->setText(QStringLiteral("PIE"));
    c.search->click();
    EXPECT_TRUE(c.frame->isHidden());
    EXPECT_TRUE(c.mainList->isHidden());
    ASSERT_EQ(c.results->count(), 3);
    EXPECT_EQ(c.results->itemText(2), "Shepherd's pie");
    EXPECT_EQ(c.results->itemData(2).toInt(), 10005);
    // No result is preselected, so the combo box shows its placeholder until the user picks one.
    EXPECT_EQ(c.results->currentIndex(), -1);
    EXPECT_EQ(c.results->placeholderText(), "Search Results");
    EXPECT_TRUE(c.text->text().isEmpty());
    EXPECT_EQ(c.toggle->text(), "List all");
    EXPECT_TRUE(dialogs.shown.isEmpty());

    // A search that finds nothing leaves the result list empty, shown.
    c.toggle->setText(QStringLiteral("Search"));
    c.toggle->click();
    c.text->setText(QStringLiteral("pudding"));
    c.search->click();
    EXPECT_EQ(c.results->count(), 0);
    EXPECT_FALSE(c.results->isHidden());

    // "List all" (any case) brings the main list back.
    c.toggle->setText(QStringLiteral("LIST ALL"));
    c.toggle->click();
    EXPECT_TRUE(c.results->isHidden());
    EXPECT_FALSE(c.mainList->isHidden());
    EXPECT_EQ(c.toggle->text(), "Search");

    // Cancel closes the frame and keeps the main list.
    c.toggle->click();
    c.cancel->click();
    EXPECT_TRUE(c.frame->isHidden());
    EXPECT_TRUE(c.results->isHidden());
    EXPECT_FALSE(c.mainList->isHidden());
}

TEST(NameSearchControl, EmptyTextIsRefusedWithAMessage)
{
    Names n;
    Controls c;
    ScriptedDialogs dialogs;
    NameSearch s(c.controls(), {n.cat.get(), &n.cat->gName, kFirstIngrPos, &n.cat->gLastIngrPos,
                                SearchItemData::RecordID},
                 dialogs);
    c.toggle->click();
    // The search text was never filled in. Searching reports the message, closes the frame and
    // falls back to the main list.
    c.search->click();
    EXPECT_EQ(dialogs.messages, QStringList{"You have to enter text to search.  Search cancelled."});
    EXPECT_TRUE(c.frame->isHidden());
    EXPECT_TRUE(c.results->isHidden());
    EXPECT_FALSE(c.mainList->isHidden());
    EXPECT_EQ(c.toggle->text(), "Search");

    c.toggle->click();
    // A second try after the refusal works normally. Item data 3000 is Salt's record ID, not its
    // position 2.
    c.text->setText(QStringLiteral("salt"));
    c.search->click();
    ASSERT_EQ(c.results->count(), 1);
    EXPECT_EQ(c.results->itemData(0).toInt(), 3000);
}

} // namespace
