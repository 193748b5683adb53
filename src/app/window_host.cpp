#include "window_host.h"
#include "form.h"
#include "startup.h"
#include "catalogue/state.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QScreen>

#include <vector>

WindowHost::WindowHost(AppState &st) : m_st(st), m_startup(std::make_unique<Startup>(st, *this)) { st.host = this; }

WindowHost::~WindowHost()
{
    // A closed window deletes itself from the event loop; a host that ends
    // before the loop runs again deletes those too.
    if (QCoreApplication::instance())
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    auto open = std::move(m_open);
    m_open.clear();
    m_ending = true; // no window runs a close step from here on
    for (auto &entry : open)
        delete entry.second.data();
    if (m_st.host == this)
        m_st.host = nullptr;
}

void WindowHost::registerForm(FormId id, Factory factory) { m_factories[id] = std::move(factory); }

Form *WindowHost::find(FormId id) const
{
    const auto it = m_open.find(id);
    return it == m_open.end() ? nullptr : it->second.data();
}

Form *WindowHost::show(FormId id, bool modal)
{
    if (m_startFailed)
        return nullptr;
    if (id == FormId::Splash && !m_st.gStarted)
        return m_startup->run();
    Form *f = find(id);
    // A window the program hid comes back where it was; so does the main
    // menu, which a tool closes and its return makes anew: to the user it
    // is one window, hidden while the tool is open.
    bool returning = f && f->isHidden();
    if (!f) {
        const auto it = m_factories.find(id);
        if (it == m_factories.end())
            return nullptr;
        if (id != FormId::Splash && !m_startup->finish())
            return nullptr;
        f = it->second(m_st);
        m_open[id] = f;
        returning = id == FormId::Splash;
    }
    if (const auto place = m_places.find(id); returning && place != m_places.end())
        f->returnTo(place->second.inside, place->second.onFreeArea);
    if (modal) {
        f->setWindowModality(Qt::ApplicationModal);
        f->show();
        f->raise();
        f->activateWindow();
        if (modalBlocks) {
            QPointer<Form> guard(f);
            QEventLoop loop;
            QObject::connect(f, &QObject::destroyed, &loop, &QEventLoop::quit);
            loop.exec();
            return guard.data();
        }
        return f;
    }
    f->show();
    f->raise();
    f->activateWindow();
    return f;
}

void WindowHost::close(FormId id)
{
    if (Form *f = find(id))
        f->closeByCode();
}

void WindowHost::hide(FormId id)
{
    if (Form *f = find(id))
        f->hide();
}

void WindowHost::endProgram()
{
    // Each open window first finishes what it wrote, while its messages
    // can still be shown.
    std::vector<QPointer<Form>> open;
    for (const auto &[id, form] : m_open)
        open.push_back(form);
    for (const QPointer<Form> &form : open)
        if (form)
            form->programEnding();
    m_ending = true;
    if (onEndProgram)
        onEndProgram();
}

void WindowHost::remember(const Form *form)
{
    const QScreen *screen = form->screen();
    m_places[form->formId()] = {form->geometry().topLeft(),
                                screen && screen->availableGeometry().contains(form->frameGeometry())};
}

void WindowHost::forget(Form *form)
{
    for (auto it = m_open.begin(); it != m_open.end(); ++it)
        if (it->second == form) {
            m_open.erase(it);
            return;
        }
}
