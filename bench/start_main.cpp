// The program's start for the fresh-process benchmark: the same start-up as
// the program itself (application, dialogs, shell, window host, every
// window registered, the main menu with its load), with the program folder
// given as the first argument; it returns as soon as the main menu has been
// painted (with a third argument "lines": once the rest of the start, the
// entree lines, has been read after that paint), and writes its peak
// resident size (the process's own, in kB) to the file named by the second
// argument, when given. Exit status 0 = main menu shown, 1 = the load
// failed, 3 = the menu never appeared.
#include "app/registry.h"
#include "app/window_host.h"
#include "app/form.h"
#include "catalogue/state.h"
#include "platform/qt_platform.h"

#include <QApplication>
#include <QFile>
#include <QEvent>
#include <QTimer>
#include <clocale>

namespace {
// Quits at the first paint of the window it watches, or once the rest of
// the start that follows that paint has run.
class FirstPaint : public QObject {
public:
    FirstPaint(AppState &st, bool lines) : m_st(st), m_lines(lines) {}
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() != QEvent::Paint || m_seen)
            return false;
        m_seen = true;
        QTimer::singleShot(0, [this] {
            if (!m_lines)
                m_st.setRestOfStart(nullptr); // the process ends at the painted menu
            QCoreApplication::exit(!m_lines || finishStart(m_st) ? 0 : 1);
        });
        return false;
    }

private:
    AppState &m_st;
    bool m_lines, m_seen = false;
};
} // namespace

int main(int argc, char **argv)
{
    if (argc < 2)
        return 2;
    QApplication app(argc, argv);
    setlocale(LC_NUMERIC, "C");
    QApplication::setApplicationName(QStringLiteral("Mensaro"));
    QtDialogs dialogs;
    DesktopShell shell;
    AppState st(dialogs, shell, QString::fromLocal8Bit(argv[1]));
    WindowHost host(st);
    registerAllForms(host);
    host.onEndProgram = [] { QCoreApplication::exit(1); };
    FirstPaint watch(st, argc > 3 && QByteArray(argv[3]) == "lines");
    Form *menu = host.show(FormId::Splash);
    if (host.ending() || !menu)
        return 1;
    menu->installEventFilter(&watch);
    QTimer::singleShot(5000, [] { QCoreApplication::exit(3); });
    const int status = app.exec();
    if (argc > 2) {
        QFile in(QStringLiteral("/proc/self/status")), out(QString::fromLocal8Bit(argv[2]));
        if (in.open(QIODevice::ReadOnly) && out.open(QIODevice::WriteOnly))
            for (const QByteArray &line : in.readAll().split('\n'))
                if (line.startsWith("VmHWM:"))
                    out.write(line.mid(6).trimmed().split(' ').value(0));
    }
    return status;
}
