#pragma once
// The program's start, step by step, in one place:
//   1. Lock:    the lock file beside the database, so that one running copy
//               of Mensaro uses it (held until the program ends);
//   2. Catalogue: the settings and the catalogue without the entree lines,
//               in one operation on the file (loader::StartLoad);
//   3. Menu:    the main menu, shown;
//   4. Lines:   once the menu has been painted, the entree lines, read in
//               that same operation, and a first start's one-time fix-up,
//               stored with them; then the start is Ready.
// Every window but the main menu waits for step 4 (WindowHost::show), as
// does any reader of an entree line, and a menu that is not painted soon
// (started minimised, say) does not hold it back for long. A step that
// fails says why in one message, and the program ends; the database is
// left as it was, but for a first start's switch of a file on a local disk
// to write-ahead mode, which step 2 makes before anything else is written
// (a switch that fails ends the start too).
#include <QObject>
#include <QString>
#include <memory>

class AppState;
class Form;
class WindowHost;
namespace db { class DatabaseLock; }
namespace loader { class StartLoad; }

class Startup : public QObject {
    Q_OBJECT
public:
    enum class Step { NotStarted, Lock, Catalogue, Menu, Lines, Ready, Failed };

    Startup(AppState &st, WindowHost &host);
    ~Startup() override; // the lock is given up

    // Steps 1 to 3; the main menu, or null when the start failed.
    Form *run();
    // Step 4, once (later calls return at once); false when the start has
    // failed.
    bool finish();

    // The step under way, or the last one done.
    Step step() const { return m_step; }
    // Step 4 is still to run.
    bool pending() const;

signals:
    void locked();      // step 1 is done; nothing has been read yet
    void menuPainted(); // the main menu's first paint; step 4 follows
    void ready();       // step 4 is done

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool lock();
    bool readCatalogue();
    Form *showMenu();
    // Shows the start's failure, once, and ends the program.
    void fail(const QString &message);
    void failReading(const QString &reason);

    AppState &m_st;
    WindowHost &m_host;
    Step m_step = Step::NotStarted;
    std::unique_ptr<db::DatabaseLock> m_lock;
    std::unique_ptr<loader::StartLoad> m_load;
};
