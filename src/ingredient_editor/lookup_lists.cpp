/*
 * Adds entries to three lookup lists kept both in the database and in the catalogue: store
 * sections, food categories and special descriptions. It also builds the description code and
 * suggested search name that the editor offers. addEntry snapshots the catalogue's list arrays and
 * counts, adds one row on a connection and reloads the affected list from the database. If
 * anything throws, it puts the snapshot back. It returns an empty string on success and otherwise
 * the message to show.
 */
#include "lookup_lists.h"
#include "catalogue/loader.h"
#include "catalogue/state.h"
#include "catalogue/textproc.h"
#include "platform/db.h"
#include "platform/text_cut.h"

namespace lookup {

QString descriptionCode(const QString &description)
{
    // Matches the whole description, ignoring case. "whole wheat" gives " (WW)"; a description not
    // in the table, such as "Organic", gives " (Organic)"; an empty one gives an empty code.
    static const std::pair<const char *, const char *> kCodes[] = {
        {"FAT FREE", " (FF)"},
        {"FAT FREE + NO SUGAR ADDED", " (FF / NSuA)"},
        {"LOW CARB", " (LC)"},
        {"NO SALT ADDED", " (NSaA)"},
        {"NO SUGAR ADDED", " (NSuA)"},
        {"WHOLE WHEAT", " (WW)"},
        {"WHOLE WHEAT + LOW CARB", " (WW / LC)"},
    };
    if (description.isEmpty())
        return {};
    const QString upper = description.toUpper();
    for (const auto &[text, code] : kCodes)
        if (upper == QLatin1String(text))
            return QString::fromLatin1(code);
    return QStringLiteral(" (") + description + QLatin1Char(')');
}

// name is taken by value, so RemoveWord edits a copy. With a category the result is "category -
// name" followed by the code; without one it is name plus the code.
QString suggestSearchName(QString name, const QString &category, const QString &code)
{
    if (!category.isEmpty())
        RemoveWord(name, category);
    QString s = category.isEmpty() ? name : category + QStringLiteral(" - ") + name;
    return s + code;
}

namespace {

// Every list array and count that a loader can change, so that a failed add can put all of them
// back.
struct Lists {
    std::array<QString, 201> foodCat, sd;
    int16_t numFoodCats = 0, numSD = 0, numGrocery = 0;
    std::array<QVariant, 1001> groceryID;
    std::array<QString, 1001> groceryDesc;
};

Lists capture(const Catalogue &c)
{
    return {c.gFoodCatName, c.gSD, c.gNumFoodCats, c.gNumSD, c.gNumGroceryCats, c.gGroceryCatID, c.gGroceryCatDesc};
}

void restore(Catalogue &c, const Lists &l)
{
    c.gFoodCatName = l.foodCat;
    c.gSD = l.sd;
    c.gNumFoodCats = l.numFoodCats;
    c.gNumSD = l.numSD;
    c.gNumGroceryCats = l.numGrocery;
    c.gGroceryCatID = l.groceryID;
    c.gGroceryCatDesc = l.groceryDesc;
}

} // namespace

QString addEntry(AppState &st, List list, const QString &text)
{
    Catalogue &c = st.cat;
    const QString full = list == List::StoreSection
        ? QStringLiteral("There is no room for another store location (at most 1000).  Nothing was added.")
        : list == List::FoodCategory
        ? QStringLiteral("There is no room for another category (at most 200).  Nothing was added.")
        : QStringLiteral("There is no room for another description (at most 200).  Nothing was added.");
    const int count = list == List::StoreSection ? c.gNumGroceryCats
                      : list == List::FoodCategory ? c.gNumFoodCats : c.gNumSD;
    // The limits are 1000 store locations and 200 entries for each of the other two lists.
    // Reaching a limit returns the message without opening the database.
    if (count >= (list == List::StoreSection ? 1000 : 200))
        return full;
    if (text.size() > textcut::kFieldLimit)
        return QStringLiteral("A %1 holds at most %2 characters: shorten it.  Nothing was added.")
            .arg(list == List::StoreSection ? QStringLiteral("store location")
                 : list == List::FoodCategory ? QStringLiteral("category")
                                              : QStringLiteral("description"))
            .arg(textcut::kFieldLimit);
    const Lists before = capture(c);
    try {
        db::Connection conn(st.dbPath());
        switch (list) {
        case List::StoreSection: {
            const long long id = conn.addRow(QStringLiteral("Category"), {{QStringLiteral("Description"), text}});
            // A store-section key above 1000 is refused after the row is added. The function
            // restores the lists and returns without reaching conn.close().
            if (id > 1000) {
                restore(c, before);
                return full; // the connection rolls back
            }
            // Reloading from the database brings the new row into the catalogue's list and its
            // count.
            loader::loadStoreSections(c, conn);
            break;
        }
        case List::FoodCategory:
            conn.addRow(QStringLiteral("Food Title Categories"), {{QStringLiteral("Name"), text}});
            loader::loadFoodCategories(c, conn);
            break;
        case List::SpecialDescription:
            conn.addRow(QStringLiteral("Special Description"), {{QStringLiteral("Description"), text}});
            loader::loadSpecialDescriptions(c, conn);
            break;
        }
        conn.close();
    } catch (const std::exception &e) {
        // Any failure, including one inside a loader after it has changed the catalogue, puts the
        // snapshot back.
        restore(c, before);
        return db::failureText(
            e, QStringLiteral("Error!!! The entry was not added.  Make sure the database is closed and check your data."));
    }
    return {};
}

} // namespace lookup
