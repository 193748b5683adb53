#include "startup.h"
#include "form.h"
#include "window_host.h"
#include "catalogue/loader.h"
#include "catalogue/state.h"
#include "platform/database_lock.h"
#include "platform/db.h"

#include <QEvent>
#include <QTimer>

Startup::Startup(AppState &st, WindowHost &host) : m_st(st), m_host(host) {}

Startup::~Startup() = default;

Form *Startup::run()
{
    if (!lock() || !readCatalogue())
        return nullptr;
    return showMenu();
}

bool Startup::lock()
{
    m_step = Step::Lock;
    m_lock = std::make_unique<db::DatabaseLock>(m_st.dbPath());
    switch (m_lock->take()) {
    case db::DatabaseLock::Outcome::Taken: emit locked(); return true;
    case db::DatabaseLock::Outcome::Held:
    case db::DatabaseLock::Outcome::NotMade: fail(m_lock->why()); return false;
    }
    return false;
}

bool Startup::readCatalogue()
{
    m_step = Step::Catalogue;
    try {
        m_load = std::make_unique<loader::StartLoad>(m_st);
    } catch (const db::Error &e) {
        failReading(e.describe());
        return false;
    }
    // Until step 4 a first start holds the database's write lock, and a
    // later start over a file with a rollback journal its read lock: a menu
    // that is not painted soon runs it anyway, well within the wait of
    // another program's write.
    QTimer::singleShot(db::kBusyTimeoutMs / 2, this, [this] { finish(); });
    return true;
}

Form *Startup::showMenu()
{
    m_step = Step::Menu;
    Form *menu = m_host.show(FormId::Splash); // its load may already have run step 4
    if (menu && pending())
        menu->installEventFilter(this);
    return menu;
}

bool Startup::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Paint) {
        watched->removeEventFilter(this);
        emit menuPainted();
        // Once this paint is done.
        QTimer::singleShot(0, this, [this] { finish(); });
    }
    return false;
}

bool Startup::finish()
{
    if (m_step == Step::Failed)
        return false;
    if (!m_load || m_step == Step::Ready)
        return true; // done, or the catalogue was loaded otherwise (tests, tools)
    m_step = Step::Lines;
    try {
        m_load->finish(); // nothing more when a reader of a line ran it already
    } catch (const db::Error &e) {
        failReading(e.describe());
        return false;
    }
    m_step = Step::Ready;
    emit ready();
    return true;
}

bool Startup::pending() const { return m_step != Step::Failed && m_load && m_load->pending(); }

void Startup::failReading(const QString &reason)
{
    fail(QStringLiteral("Reading the database \"%1\" failed:\n%2\n\nThe program will end.").arg(m_st.dbPath(), reason));
}

void Startup::fail(const QString &message)
{
    m_step = Step::Failed;
    m_st.dialogs.message(message);
    m_host.m_startFailed = true;
    m_host.endProgram();
}
