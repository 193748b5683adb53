/*
 * Builds the ingredient finder's comma-separated text, then writes it. FinderRecords walks every
 * entree in list order and each of its lines, and emits one quoted record for each line whose item
 * matches the chosen id. It only builds bytes. WriteFinderFile is the only step that touches the
 * disk.
 */
#include "ingredient_finder.h"

#include "recipe_lines.h"
#include "catalogue/catalogue.h"
#include "platform/plain_file.h"

namespace {
// A zero on either side never matches, not even zero against zero. The spice pairs work one way
// only: choosing 25070 does not match an item 152.
bool matches(int item, int chosen)
{
    if (item == 0 || chosen == 0)
        return false;
    return item == chosen || (item == 25070 && chosen == 152) || (item == 25071 && chosen == 201);
}

QByteArray quoted(QString field)
{
    // A spreadsheet reads a field that begins like this as a formula; the
    // apostrophe keeps it text.
    static const QStringView formulaStart(u"=+-@\t\r");
    // Only the first character is tested. For example, "=SUM(A1)" becomes "'=SUM(A1)", but "a=b"
    // is left as it is.
    if (!field.isEmpty() && formulaStart.contains(field.front()))
        field.prepend(QLatin1Char('\''));
    // Inner quotes are doubled after the prefix is added, so `say "hi"` is written as "say
    // ""hi""".
    field.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return '"' + field.toUtf8() + '"';
}
} // namespace

QByteArray FinderRecords(const Catalogue &cat, int chosenID)
{
    QByteArray out;
    for (int pos = kFirstEntreePos; pos <= cat.gLastEntreePos; ++pos) {
        const int id = cat.gAlphaID[pos];
        // The clamp keeps a negative or oversized count from reading past the lines an entree can
        // hold.
        const int n = std::clamp<int>(cat.gNumIngr[id], 0, kMaxLines);
        for (int k = 1; k <= n; ++k) {
            if (!matches(LineItemID(cat, id, k), chosenID))
                continue;
            const QString title = cat.gName[id] + QStringLiteral(" (") + cat.gGrade[id][1] + QStringLiteral(", ") +
                                  cat.gGrade[id][2] + QLatin1Char(')');
            out += quoted(title) + ',' + quoted(cat.gEntreeIngr(id, k, 1)) + ',' + quoted(cat.gEntreeIngr(id, k, 2)) +
                   "\r\n";
        }
    }
    return out;
}

QString WriteFinderFile(const QString &path, const QByteArray &records) { return plainfile::replace(path, records); }
