#pragma once
// Test fixtures: a program folder in a temporary directory holding an
// "ingredient.mdb" made from the real layout, and a fresh shared state.
#include "catalogue/state.h"
#include "platform/dialogs.h"
#include "platform/shell.h"

#include <QString>
#include <QTemporaryDir>
#include <QVariant>
#include <memory>
#include <ostream>

class WindowHost;

// Shows QStrings in test failures as text.
inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }

// A program folder with a database made from data/schema.sql (and, when
// asked, the shipped seed). Rows are added with plain SQL.
class TestDb {
public:
    enum Content { SchemaOnly, Seeded };
    explicit TestDb(Content content = SchemaOnly);
    QString dir() const { return m_dir.path() + QLatin1Char('/'); }
    QString path() const { return dir() + QStringLiteral("ingredient.mdb"); }
    // Runs SQL directly on the file (outside the program's layer).
    void exec(const QString &sql, const QVariantList &params = {});
    QVariant scalar(const QString &sql, const QVariantList &params = {});

    // Adds records with the fields given (others keep their defaults).
    void addIngredient(int id, const QString &name, const QVariantMap &fields = {});
    void addSpice(int id, const QString &name, double sodiumPerTsp = 0);
    void addEntree(int id, const QString &name, const QVariantMap &fields = {});
    void addRow(const QString &table, const QVariantMap &fields);
    // The settings row (ID 1); updated = the one-time fix-up has run.
    void setSettings(const QString &name = {}, bool updated = true, bool video = false,
                     const QString &cd = QStringLiteral("NONE"));

private:
    QTemporaryDir m_dir;
};

// A fresh shared state over a TestDb's folder, with scripted dialogs and a
// recording shell; workbooks go to a temporary folder.
struct TestApp {
    explicit TestApp(const TestDb &db);
    ~TestApp();
    // Runs the start-up load; fails the test on a loading failure.
    void load();
    ScriptedDialogs dialogs;
    RecordingShell shell;
    QTemporaryDir outDir;
    std::unique_ptr<AppState> st;
};

QString dataDir();

// All rows of the record tables and the settings, as text (for "unchanged").
QString dumpRecords(const QString &path);
QByteArray fileBytes(const QString &path);

// The program's own load (loader::StartLoad), its two steps back to back.
// Throws db::Error, having stored nothing.
void loadAsStarted(AppState &st);

// A TestDb with a TestApp over it, and the short names fixtures use for the
// shared state, its catalogue and the scripted dialogs (nothing is loaded).
struct TestProgram {
    explicit TestProgram(TestDb::Content content = TestDb::SchemaOnly) : db(content) {}
    TestDb db;
    TestApp app{db};
    AppState &st = *app.st;
    Catalogue &cat = st.cat;
    ScriptedDialogs &dialogs = app.dialogs;
};
