/*
 * Moves saved plans between the database and st.plans. ReadSavedPlans first zeroes the count,
 * reads the sorted query into a fresh SavedMealPlans and moves it into st.plans only after the
 * connection has closed. SavePlanRow appends one table row and then mirrors it in memory as the
 * next plan. Both keep plans indexed 1..gMenuCount and slots 1..kSlots.
 */
#include "saved_plans.h"
#include "platform/db.h"

void ReadSavedPlans(AppState &st)
{
    SavedMealPlans &m = st.plans;
    // Because the count is zeroed first, a throw below leaves st.plans holding no plans.
    m.gMenuCount = 0;
    SavedMealPlans read;
    db::Connection conn(st.dbPath(), db::Connection::ReadOnly);
    {
        db::Recordset rs(conn, QStringLiteral("Alphabetized Meal List"));
        // Column indexes are looked up once, on the first record, and not per row; an empty result
        // skips the lookups and leaves the count at 0.
        const int title = rs.eof() ? 0 : rs.column(QStringLiteral("title"));
        std::array<std::array<int, 6>, SavedMealPlans::kSlots + 1> col{};
        if (!rs.eof())
            for (int j = 1; j <= SavedMealPlans::kSlots; ++j) {
                const QString n = QString::number(j);
                col[j] = {rs.column(QStringLiteral("target ") + n), rs.column(QStringLiteral("name ") + n),
                          rs.column(QStringLiteral("serving ") + n), rs.column(QStringLiteral("selector ") + n),
                          rs.column(QStringLiteral("perm serving ") + n), rs.column(QStringLiteral("checkbox ") + n)};
            }
        int k = 0;
        // k numbers the plans from 1, and records beyond kMaxPlans are left unread.
        for (; !rs.eof() && k < SavedMealPlans::kMaxPlans; rs.moveNext()) {
            ++k;
            read.gMenuTitle[k] = rs.string(title);
            for (int j = 1; j <= SavedMealPlans::kSlots; ++j) {
                read.gMenuTarget[k][j] = rs.integer(col[j][0]);
                read.gMenuName[k][j] = rs.string(col[j][1]);
                read.gMenuServing[k][j] = rs.single(col[j][2]);
                read.gMenuSelector[k][j] = rs.integer(col[j][3]);
                read.gMenuPermServing[k][j] = rs.single(col[j][4]);
                read.gMenuCheckbox[k][j] = rs.integer(col[j][5]);
            }
        }
        read.gMenuCount = int16_t(k);
    }
    conn.close();
    m = std::move(read);
}

int SavePlanRow(AppState &st, const QString &title, const std::vector<PlanSlot> &rows)
{
    QVector<std::pair<QString, QVariant>> fields{{QStringLiteral("title"), title}};
    // The loop stops at kSlots or at the end of rows, whichever comes first; element 0 of rows is
    // never read.
    for (int j = 1; j <= SavedMealPlans::kSlots && j < int(rows.size()); ++j) {
        const PlanSlot &s = rows[size_t(j)];
        // Unticked slots add no fields, so the table's defaults stand for them.
        if (!s.ticked)
            continue;
        const QString n = QString::number(j);
        fields.push_back({QStringLiteral("target ") + n, int(s.target)});
        fields.push_back({QStringLiteral("name ") + n, s.data.name});
        fields.push_back({QStringLiteral("serving ") + n, double(s.servings)});
        fields.push_back({QStringLiteral("perm serving ") + n, double(s.data.permServing)});
        fields.push_back({QStringLiteral("selector ") + n, int(s.data.kind)});
        fields.push_back({QStringLiteral("checkbox ") + n, 1});
    }
    db::Connection conn(st.dbPath());
    conn.addRow(QStringLiteral("Custom Menus"), fields);
    conn.close();

    SavedMealPlans &m = st.plans;
    // The new plan takes index gMenuCount + 1; this code does no room check of its own.
    const int n = m.gMenuCount + 1;
    m.gMenuCount = int16_t(n);
    m.gMenuTitle[n] = title;
    for (int j = 1; j <= SavedMealPlans::kSlots; ++j) {
        const PlanSlot empty;
        // A slot that is past the end of rows or unticked reads as a default PlanSlot, so each of
        // its memory fields becomes zero or empty.
        const PlanSlot &s = j < int(rows.size()) && rows[size_t(j)].ticked ? rows[size_t(j)] : empty;
        m.gMenuCheckbox[n][j] = s.ticked ? 1 : 0;
        m.gMenuServing[n][j] = s.ticked ? s.servings : 0;
        m.gMenuSelector[n][j] = s.ticked ? s.data.kind : 0;
        m.gMenuName[n][j] = s.ticked ? s.data.name : QString();
        m.gMenuPermServing[n][j] = s.ticked ? s.data.permServing : 0;
        m.gMenuTarget[n][j] = s.ticked ? s.target : 0;
    }
    return n;
}
