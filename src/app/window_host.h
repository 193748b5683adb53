#pragma once
// Creates, shows and finds the program's windows. The program registers a
// factory for every window that exists; the main menu offers only those.
#include "forms.h"

#include <QPoint>
#include <QPointer>
#include <functional>
#include <map>
#include <memory>

class AppState;
class Form;
class Startup;

class WindowHost {
public:
    using Factory = std::function<Form *(AppState &)>;
    explicit WindowHost(AppState &st);
    // Deletes every window still open or hidden, and those closed but not
    // yet deleted.
    ~WindowHost();
    WindowHost(const WindowHost &) = delete;
    WindowHost &operator=(const WindowHost &) = delete;

    void registerForm(FormId id, Factory factory);
    bool isBuilt(FormId id) const { return m_factories.count(id) != 0; }

    // Shows the window, creating it when it is not open (an open window is
    // raised as it is). The main menu's first showing is the program's start
    // (Startup::run) when the catalogue has not been loaded; any other
    // window first waits for the rest of the start (Startup::finish). Null
    // when the start fails. A modal window holds the caller until it closes,
    // unless modal windows are set not to block (window tests).
    Form *show(FormId id, bool modal = false);
    Startup &startup() { return *m_startup; }
    // The open window of that role, or null.
    Form *find(FormId id) const;
    template <typename T> T *findAs(FormId id) const { return qobject_cast<T *>(find(id)); }
    // Closes the window by code (none of its close steps run).
    void close(FormId id);
    void hide(FormId id);
    // Called by a window as it closes, so that a later show() makes a new one.
    void forget(Form *form);
    // Called by a window as the program hides or closes it: where it was
    // (the top-left corner of its inside), for its return, and whether it
    // lay wholly within the free area of its screen.
    void remember(const Form *form);

    bool modalBlocks = true;

    // Ends the program at once: every window disappears, none runs a close
    // step (each open window's programEnding() runs first). The program
    // quits its event loop; tests record the request.
    void endProgram();
    bool ending() const { return m_ending; }
    std::function<void()> onEndProgram;
    // The start failed (and said why).
    bool startFailed() const { return m_startFailed; }

private:
    AppState &m_st;
    std::map<FormId, Factory> m_factories;
    std::map<FormId, QPointer<Form>> m_open;
    struct Place {
        QPoint inside;
        bool onFreeArea = false;
    };
    std::map<FormId, Place> m_places; // where each window was when last hidden or closed
    bool m_ending = false;
    bool m_startFailed = false;
    std::unique_ptr<Startup> m_startup;
    friend class Startup;
};
