#pragma once
// Small catalogues for the cookbook tests: records are appended in list
// order, the way the loader would have placed them.
#include "catalogue/catalogue.h"

#include <QString>
#include <QVector>

struct TestLine {
    QString serving, unit, text;
    int item = 0;
};

// Places record id at list position pos under its name; returns pos.
inline int placeListed(Catalogue &cat, int pos, int id, const QString &name)
{
    cat.gAlphaID[pos] = int16_t(id);
    cat.gAlphaPos[id] = int16_t(pos);
    cat.gName[id] = name;
    cat.gListName[id] = name;
    return pos;
}

inline int addIngredient(Catalogue &cat, int id, const QString &name)
{
    return placeListed(cat, ++cat.gLastIngrPos, id, name);
}

inline int addSpice(Catalogue &cat, int id, const QString &name) { return placeListed(cat, ++cat.gLastSpicePos, id, name); }

// Returns the entree's list position.
inline int addEntree(Catalogue &cat, int id, const QString &name, const QVector<TestLine> &lines = {},
                     int servings = 4, float servingSize = 1)
{
    const int pos = ++cat.gLastEntreePos;
    cat.gAlphaID[pos] = int16_t(id);
    cat.gAlphaPos[id] = int16_t(pos);
    cat.gName[id] = name;
    cat.gServings[id] = int16_t(servings);
    cat.gServingSize[id] = servingSize;
    cat.gNumIngr[id] = int16_t(lines.size());
    for (int k = 1; k <= lines.size(); ++k) {
        const TestLine &l = lines[k - 1];
        cat.gEntreeIngr.set(id, k, 1, l.serving);
        cat.gEntreeIngr.set(id, k, 2, l.unit);
        cat.gEntreeIngr.set(id, k, 3, l.text);
        cat.gEntreeIngr.set(id, k, 4, QString::number(l.item));
    }
    return pos;
}

// n plain lines "k cup Item k" of ingredient 100 + k.
inline QVector<TestLine> numberedLines(int n)
{
    QVector<TestLine> out;
    for (int k = 1; k <= n; ++k)
        out.push_back({QString::number(k), QStringLiteral("cup"), QStringLiteral("%1 cup Item %1").arg(k), 100 + k});
    return out;
}
