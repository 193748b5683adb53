/*
 * An event filter that blocks the mouse wheel and the closed-list navigation and letter keys on
 * each combo box it is installed on. As a result, such a list changes only through its open popup.
 * A single filter object, parented to the application, serves every list.
 */
#include "list_choice.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>

namespace {

class ListChoiceGuard : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *list = qobject_cast<QComboBox *>(watched);
        if (!list)
            return false;
        if (event->type() == QEvent::Wheel) {
            event->ignore(); // the window scrolls instead
            return true;
        }
        // Once the popup is open, every key passes through, so the open list can be navigated
        // normally.
        if (event->type() != QEvent::KeyPress || list->view()->isVisible())
            return false;
        const auto *key = static_cast<QKeyEvent *>(event);
        switch (key->key()) {
        case Qt::Key_Up:
        case Qt::Key_Down:
            return !(key->modifiers() & Qt::AltModifier); // Alt+Down opens the list
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
        case Qt::Key_Home:
        case Qt::Key_End:
            return true;
        default:
            // Space opens the list; other text would pick by its first letter.
            return !key->text().isEmpty() && key->text() != u" " && key->text().at(0).isPrint();
        }
    }
};

ListChoiceGuard *guard()
{
    // Created on first use and parented to the application instance, which therefore has to exist
    // by the time of the first call.
    static ListChoiceGuard *g = new ListChoiceGuard(QCoreApplication::instance());
    return g;
}

} // namespace

void ActOnlyOnListChoice(QComboBox *list)
{
    if (list)
        list->installEventFilter(guard());
}
