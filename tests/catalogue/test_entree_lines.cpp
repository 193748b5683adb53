// The entree lines' compact storage against a plain model: every text comes
// back exactly as written, through every writer, at the record-ID and line
// bounds, while records grow and shrink as the editor's insert and delete do.
#include "catalogue/catalogue.h"

#include <QRandomGenerator>
#include <gtest/gtest.h>
#include <map>
#include <tuple>

namespace {

using Key = std::tuple<int, int, int>; // record ID, line, part

// Texts that look like numbers without being written as plainly as
// QString::number writes them, numbers that are, and texts of every width.
QString awkwardText(QRandomGenerator &rng, bool mayBeLong = true)
{
    static const char16_t *const fixed[] = {
        u"", u"0", u"-0", u"007", u"00", u"1.50", u" 12", u"12 ", u"+3", u"-3", u"-", u"1e3", u"12abc",
        u"30000", u"30001", u"-30000", u"2147483647", u"2147483648", u"-2147483648", u"-2147483649",
        u"99999999999999999999", u"123456789", u"1234567890", u"½ cup", u"Crème brûlée", u"日本 rice",
        u"\U0001F345 tomato", u"\u00ff\u0100", u"1-1/2 cup Apple"};
    const unsigned kind = rng.bounded(mayBeLong ? 31 : 30) / 10; // one in 31 long
    switch (kind) {
    case 0:
        return QString::fromUtf16(fixed[rng.bounded(int(std::size(fixed)))]);
    case 1:
        return QString::number(int(rng.generate())); // any 32-bit number, signs included
    case 2: {
        // A few characters from ASCII, Latin-1 and beyond, in any order.
        static const char16_t pool[] = u"0123456789 -+.aZé\u00ff\u0100日";
        QString t;
        for (int n = int(rng.bounded(8)); n > 0; --n)
            t += QChar(pool[rng.bounded(int(std::size(pool)) - 1)]);
        return t;
    }
    default: {
        // Long texts, about the length where a cell's own length runs out.
        static const int lengths[] = {0x7FFC, 0x7FFD, 0x7FFE, 0x8000, 40000};
        const int n = lengths[rng.bounded(int(std::size(lengths)))];
        return QString(n, rng.bounded(2) ? QChar(u'x') : QChar(u'\u00e9')) +
               (rng.bounded(2) ? QStringLiteral("日") : QString());
    }
    }
}

struct Model {
    EntreeLines lines;
    std::map<Key, QString> texts;

    void set(int id, int line, int part, const QString &t) { lines.set(id, line, part, t), texts[{id, line, part}] = t; }
    QString expected(int id, int line, int part) const
    {
        const auto it = texts.find({id, line, part});
        return it == texts.end() ? QString() : it->second;
    }
    // Every part of every line of the record, and its items, as the model has them.
    void check(int id, const char *when) const
    {
        for (int line = 0; line <= kMaxLines; ++line) {
            for (int part = 0; part < 5; ++part)
                ASSERT_TRUE(lines(id, line, part) == expected(id, line, part))
                    << when << ": record " << id << " line " << line << " part " << part << " length "
                    << lines(id, line, part).size() << " against " << expected(id, line, part).size();
            ASSERT_EQ(lines.item(id, line), EntreeLines::readItem(QStringView(expected(id, line, 4))))
                << when << ": record " << id << " line " << line;
        }
    }
};

const int kIDs[] = {0, 1, 10001, 10002, 24999, 29999, 30000};

TEST(EntreeLines, RandomWritesRoundTripAgainstAPlainModel)
{
    QRandomGenerator rng(20261212);
    Model m;
    // A view read before a line is rewritten must keep its text.
    std::vector<std::pair<QString, QString>> views; // (as read, a deep copy)
    for (int step = 0; step < 4000; ++step) {
        const int id = kIDs[rng.bounded(int(std::size(kIDs)))];
        const int line = int(rng.bounded(kMaxLines + 1));
        const int part = int(rng.bounded(5));
        switch (rng.bounded(16)) {
        case 0:
        case 1: { // the loader's writers
            const QString t = awkwardText(rng);
            const QByteArray u = t.toUtf8();
            m.lines.setUtf8(id, line, part, std::string_view(u.constData(), size_t(u.size())));
            m.texts[{id, line, part}] = t;
            break;
        }
        case 2: {
            const int v = int(rng.generate());
            m.lines.setNumber(id, line, part, v);
            m.texts[{id, line, part}] = QString::number(v);
            break;
        }
        case 3: // room made for lines that may already exist
            m.lines.reserve(id, int(rng.bounded(kMaxLines + 3)) - 1);
            break;
        case 4: { // the editor: grow a record one line at a time, then shrink it back
            for (int k = 1; k <= kMaxLines; ++k)
                for (int p = 1; p <= 4; ++p)
                    m.set(id, k, p, awkwardText(rng, false));
            m.check(id, "grown");
            for (int k = kMaxLines; k >= 1; --k)
                for (int p = 1; p <= 4; ++p)
                    m.set(id, k, p, QString());
            m.check(id, "shrunk");
            break;
        }
        default: {
            if (views.size() < 200 && rng.bounded(4) == 0) {
                const QString v = m.lines(id, line, part);
                views.emplace_back(v, QString(v.constData(), v.size()));
            }
            m.set(id, line, part, awkwardText(rng));
            break;
        }
        }
        const auto want = m.expected(id, line, part);
        ASSERT_TRUE(m.lines(id, line, part) == want) << "step " << step << " record " << id << " line " << line
                                                      << " part " << part;
    }
    for (int id : kIDs)
        m.check(id, "at the end");
    for (int id : {2, 15000, 25000}) // records never written
        m.check(id, "untouched");
    for (const auto &[v, copy] : views)
        EXPECT_TRUE(v == copy);
}

TEST(EntreeLines, EdgeCasesComeBackAsWritten)
{
    struct Case { int id, line, part; QString text; };
    const Case cases[] = {
        {0, 0, 0, QStringLiteral("-0")},           {0, 24, 4, QStringLiteral("007")},
        {30000, 1, 1, QStringLiteral("1.50")},     {30000, 24, 3, QStringLiteral(" 12")},
        {10001, 1, 4, QStringLiteral("+3")},       {10001, 2, 1, QStringLiteral("2147483648")},
        {10001, 3, 1, QStringLiteral("-2147483648")}, {10001, 4, 2, QString()},
        {10001, 5, 3, QStringLiteral("日本 rice ½")}, {10001, 6, 3, QString(0x7FFD, u'é')},
        {10001, 7, 3, QString(0x7FFE, u'é')},      {10001, 8, 1, QString(0x7FFD, u'日')},
        {10001, 9, 1, QString(0x10000, u'x')},     {10001, 10, 3, QStringLiteral("\U0001F345")},
    };
    for (bool utf8 : {false, true}) {
        Model m;
        for (const Case &k : cases) {
            if (utf8) {
                const QByteArray u = k.text.toUtf8();
                m.lines.setUtf8(k.id, k.line, k.part, std::string_view(u.constData(), size_t(u.size())));
                m.texts[{k.id, k.line, k.part}] = k.text;
            } else {
                m.set(k.id, k.line, k.part, k.text);
            }
        }
        for (int id : {0, 10001, 30000})
            m.check(id, utf8 ? "utf8" : "set");
        // Rewriting every line with a text of another length leaves no trace
        // of the one before.
        for (const Case &k : cases)
            m.set(k.id, k.line, k.part, k.text.isEmpty() ? QStringLiteral("12") : k.text.left(1));
        for (int id : {0, 10001, 30000})
            m.check(id, "rewritten");
    }
    EntreeLines lines;
    EXPECT_THROW(lines.set(30001, 1, 1, QStringLiteral("x")), std::out_of_range);
    EXPECT_THROW(lines.set(-1, 1, 1, QStringLiteral("x")), std::out_of_range);
    EXPECT_THROW(lines.set(1, kMaxLines + 1, 1, QStringLiteral("x")), std::out_of_range);
    EXPECT_TRUE(lines(1, kMaxLines + 1, 1).isEmpty());
}

TEST(EntreeLines, TextsFillBlockAfterBlock)
{
    // Several megabytes of texts cross the text and cell blocks' bounds.
    EntreeLines lines;
    auto text = [](int id, int line, int part) {
        return QString(1 + (id * 31 + line * 7 + part) % 200, QChar(part == 3 ? u'a' + line : u'\u0100' + line));
    };
    for (int id = 10000; id < 11200; ++id)
        for (int line = 1; line <= kMaxLines; ++line)
            for (int part = 1; part <= 3; ++part)
                lines.set(id, line, part, text(id, line, part));
    for (int id = 10000; id < 11200; ++id)
        for (int line = 1; line <= kMaxLines; ++line)
            for (int part = 1; part <= 3; ++part)
                ASSERT_TRUE(lines(id, line, part) == text(id, line, part)) << id << ' ' << line << ' ' << part;
}

} // namespace
