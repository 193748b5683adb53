#include "saved_plans.h"
#include "platform/db.h"

void ReadSavedPlans(AppState &st)
{
    SavedMealPlans &m = st.plans;
    m.gMenuCount = 0;
    SavedMealPlans read;
    db::Connection conn(st.dbPath());
    {
        db::Recordset rs(conn, QStringLiteral("Alphabetized Meal List"));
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
