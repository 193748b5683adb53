#pragma once
// Helpers for window tests: finding a window's children by object name,
// choosing from drop-downs as the user would, stand-ins that count the
// openings of the windows a tested one opens, and a fixture that opens a
// planner-like window (one with a food picker) in a WindowHost.
#include "fixture.h"
#include "app/form.h"
#include "app/list_colour.h"
#include "app/window_host.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QDate>
#include <QHash>
#include <QImage>
#include <QLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QRadioButton>
#include <QRect>
#include <QStringList>
#include <algorithm>
#include <cstddef>
#include <functional>
#include <map>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

// Shows rectangles in test failures as x,y wxh.
inline void PrintTo(const QRect &r, std::ostream *os)
{
    *os << r.x() << "," << r.y() << " " << r.width() << "x" << r.height();
}

inline void PrintTo(const QSize &s, std::ostream *os) { *os << s.width() << "x" << s.height(); }

namespace ui {

// The child of w with the object name; a failure (not an abort) when there is none.
template <typename T> T *child(QWidget *w, const QString &name)
{
    T *c = w ? w->findChild<T *>(name) : nullptr;
    EXPECT_TRUE(c) << name.toStdString();
    return c;
}

// Makes item i of the drop-down current and sends the user's activation.
inline void activate(QComboBox *c, int i)
{
    c->setCurrentIndex(i);
    emit c->activated(i);
}

// Activates item i, or fails the test with the message when there is none (i < 0).
inline void pickAt(QComboBox *c, int i, const std::string &missing)
{
    ASSERT_GE(i, 0) << missing;
    activate(c, i);
}

// Where a control lies in its window once the layouts have settled.
inline QRect placeOf(QWidget *c)
{
    QCoreApplication::processEvents();
    return QRect(c->mapTo(c->window(), QPoint(0, 0)), c->size());
}

// Where each control the window shows lies in it, once its layouts have
// settled; the controls inside `scrolled` (a view that scrolls them) are
// left out.
using Places = std::map<QWidget *, QRect>;
inline Places placesOf(QWidget *w, const QWidget *scrolled = nullptr)
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::processEvents();
        if (w->layout())
            w->layout()->activate();
    }
    Places out;
    for (QWidget *c : w->findChildren<QWidget *>())
        if (c->isVisible() && !c->isWindow() && !(scrolled && scrolled->isAncestorOf(c)))
            out[c] = QRect(c->mapTo(w, QPoint(0, 0)), c->size());
    return out;
}

// A control's name, or its kind and its named parent's name.
inline std::string nameOf(QWidget *c)
{
    if (!c->objectName().isEmpty())
        return c->objectName().toStdString();
    QWidget *named = c->parentWidget();
    while (named && named->objectName().isEmpty())
        named = named->parentWidget();
    return std::string("a ") + c->metaObject()->className() + " in " +
           (named ? named->objectName().toStdString() : std::string("the window"));
}

// Every control shown both before and after a step lies where it lay, as
// large as it was (a label as wide as its text); a failure names those that
// moved, with their place before and after.
inline void expectNothingMoved(const Places &before, const Places &after, const std::string &step)
{
    std::string moved;
    for (const auto &[c, place] : after) {
        const auto was = before.find(c);
        if (was == before.end() || place == was->second)
            continue;
        if (qobject_cast<QLabel *>(c) && place.topLeft() == was->second.topLeft() &&
            place.height() == was->second.height())
            continue;
        const QRect &r = was->second;
        moved += "\n  " + nameOf(c) + " from " + std::to_string(r.x()) + "," + std::to_string(r.y()) + " " +
                 std::to_string(r.width()) + "x" + std::to_string(r.height()) + " to " + std::to_string(place.x()) +
                 "," + std::to_string(place.y()) + " " + std::to_string(place.width()) + "x" +
                 std::to_string(place.height());
    }
    EXPECT_TRUE(moved.empty()) << step << " moves" << moved;
}

// A step of a window test: what it does, and how.
struct Step {
    std::string what;
    std::function<void()> act;
};

// Takes the steps in turn: after each, every control shown before and after
// it lies where it lay, and the window keeps its size (the controls inside
// `scrolled` left out).
inline void expectStepsMoveNothing(QWidget *w, const std::vector<Step> &steps, const QWidget *scrolled = nullptr)
{
    const QSize size = w->size();
    Places before = placesOf(w, scrolled);
    for (const Step &s : steps) {
        s.act();
        const Places after = placesOf(w, scrolled);
        expectNothingMoved(before, after, s.what);
        EXPECT_EQ(w->size(), size) << s.what;
        before = after;
    }
}

// Picks the item with the text.
inline void pickText(QComboBox *c, const QString &text) { pickAt(c, c->findText(text), text.toStdString()); }

// Picks the item with the data of the drop-down named combo.
inline void pickData(QComboBox *c, const QString &combo, int data)
{
    pickAt(c, c->findData(data), combo.toStdString() + " has no item " + std::to_string(data));
}

// The highlighted entry of a list's open list as it is drawn: the contrast
// (by relative luminance) of its text against its background. The list
// opens with a large font, so that the strokes of the letters show their
// whole colour, and with its first entry under the keyboard.
inline double highlightContrast(QComboBox *list)
{
    const QFont font = list->font();
    QFont large = font;
    large.setPointSize(24);
    list->setFont(large);
    list->view()->setFont(large);
    const int minWidth = list->view()->minimumWidth();
    list->view()->setMinimumWidth(600);
    list->showPopup();
    QAbstractItemView *view = list->view();
    const QModelIndex first = view->model()->index(0, list->modelColumn());
    view->setCurrentIndex(first);
    QCoreApplication::processEvents();
    const QImage image = view->viewport()->grab().toImage();
    const QRect row = view->visualRect(first).intersected(image.rect());
    list->hidePopup();
    list->view()->setMinimumWidth(minWidth);
    list->view()->setFont(font);
    list->setFont(font);
    EXPECT_FALSE(row.isEmpty()) << list->objectName().toStdString() << " has no entry to highlight";
    // The background is the row's commonest colour, the text the one that
    // stands out most from it.
    QHash<QRgb, int> seen;
    for (int y = row.top(); y <= row.bottom(); ++y)
        for (int x = row.left(); x <= row.right(); ++x)
            ++seen[image.pixel(x, y)];
    QRgb back = 0;
    int most = 0;
    for (auto it = seen.cbegin(); it != seen.cend(); ++it)
        if (it.value() > most) {
            most = it.value();
            back = it.key();
        }
    double best = 1;
    for (auto it = seen.cbegin(); it != seen.cend(); ++it)
        best = std::max(best, ContrastRatio(QColor(back), QColor(it.key())));
    return best;
}

} // namespace ui

// For fixtures that drive windows by the object names of their children.
struct WidgetHelpers {
    template <typename T> static T *child(QWidget *w, const QString &name) { return ui::child<T>(w, name); }
    static QString text(QWidget *w, const QString &label) { return child<QLabel>(w, label)->text(); }
    static QString edit(QWidget *w, const QString &box) { return child<QLineEdit>(w, box)->text(); }
    static bool hidden(QWidget *w, const QString &name) { return child<QWidget>(w, name)->isHidden(); }
    static void click(QWidget *w, const QString &name) { child<QAbstractButton>(w, name)->click(); }
    static void trigger(QWidget *w, const QString &name) { child<QAction>(w, name)->trigger(); }
};

// Counts the openings of a window, with where the recipe was asked from.
struct Opened {
    int count = 0;
    bool fromPlanner = false;
    int pos = 0;
};

// Stands in for a window the tested one opens.
class StubForm : public Form {
public:
    StubForm(AppState &s, FormId id) : Form(s, id) {}
    StubForm(AppState &s, FormId id, int &count) : Form(s, id) { ++count; }
    StubForm(AppState &s, FormId id, Opened &o) : Form(s, id)
    {
        ++o.count;
        o.fromPlanner = s.gRecipeFromPlanner;
        o.pos = s.gRecipePos;
    }
};

// A window W with a food picker (w->picker) and check boxes for its slots,
// opened over the fixture's database on 15 March 2026.
template <typename W> class PickerWindowTest : public ::testing::Test {
protected:
    // A fresh program, loaded, in a host whose modal windows do not block.
    void loadApp()
    {
        app = std::make_unique<TestApp>(db);
        app->st->today = [] { return QDate(2026, 3, 15); };
        app->load();
        host = std::make_unique<WindowHost>(*app->st);
        host->modalBlocks = false;
    }
    // Registers the tested window's kind.
    template <typename F> void registerWindow(FormId id)
    {
        host->registerForm(id, [](AppState &s) -> Form * { return new F(s); });
    }
    // Registers a stand-in for a window, counting its openings.
    template <typename Count> void registerStub(FormId id, Count &count)
    {
        host->registerForm(id, [id, &count](AppState &s) -> Form * { return new StubForm(s, id, count); });
    }
    W *show(FormId id) { return static_cast<W *>(host->show(id)); }

    AppState &st() { return *app->st; }
    ScriptedDialogs &dialogs() { return app->dialogs; }
    int pos(int id) { return st().cat.gAlphaPos[id]; }
    template <typename T> T *child(const QString &name) { return ui::child<T>(w, name); }
    bool shown(const QWidget *c) { return c->isVisibleTo(w); }
    void pick(QComboBox *c, const QString &text) { ui::pickText(c, text); }
    void choose(int kind) { w->picker->optChoice[kind]->click(); }
    // Ticks slot s and picks an item from the list of the food kind.
    void fill(int s, int kind, QComboBox *list, const QString &text)
    {
        w->chkItem[s]->click();
        choose(kind);
        pick(list, text);
    }
    QString total(const char *name) { return w->totalBox.value(QString::fromLatin1(name))->text(); }
    // The captions of slots first to last.
    QStringList captions(int first, int last)
    {
        QStringList out;
        for (int s = first; s <= last; ++s)
            out << w->chkItem[s]->text();
        return out;
    }
    // Adds the foods of an example meal (before the load) as ingredients
    // "F<id>", one serving of 10 calories each (two of twoServings), with
    // unitFood counted in its own unit (slices).
    template <std::size_t N> void addExampleFoods(const int (&ids)[N], int twoServings, int unitFood)
    {
        for (int id : ids)
            db.addIngredient(id + 5000, QStringLiteral("F%1").arg(id, 3, 10, QLatin1Char('0')),
                             {{"Serving Size", id == twoServings ? 2 : 1}, {"Calories", 10}});
        db.exec(QStringLiteral("UPDATE Table1 SET [Serving Measurement] = 'UNIT', [Unit definition] = 'slice' "
                               "WHERE ID = %1")
                    .arg(unitFood + 5000));
        db.exec("UPDATE Table1 SET ID = ID - 5000 WHERE ID > 5000");
    }

    TestDb db;
    std::unique_ptr<TestApp> app;
    std::unique_ptr<WindowHost> host;
    QPointer<W> w;
};
