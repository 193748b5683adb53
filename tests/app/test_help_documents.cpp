// The help documents as the user gets them: the build installed into a
// program folder of its own, every window opened there, and every Help entry
// that names a document opened through the desktop.
#include "fixture.h"
#include "app/form.h"
#include "app/registry.h"
#include "app/window_host.h"
#include "catalogue/loader.h"
#include "dbtools/helpdoc.h"
#include "platform/db.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <map>

namespace {

// Every help document: its file and the caption of the entries that open it.
const std::map<QString, QString> kDocuments = {
    {QStringLiteral("help0.pdf"), QStringLiteral("Help: Overview")},
    {QStringLiteral("help0a.pdf"), QStringLiteral("Help: Main Menu")},
    {QStringLiteral("help14.pdf"), QStringLiteral("Help: How to download updates and synchronize databases")},
    {QStringLiteral("help4.pdf"), QStringLiteral("Help: How to use this program")},
    {QStringLiteral("help1.pdf"), QStringLiteral("Help: How to use the cookbook")},
    {QStringLiteral("help3.pdf"), QStringLiteral("Help: How to use the Multi-Tasking Tool")},
    {QStringLiteral("help2.pdf"), QStringLiteral("Help: How to use the ingredient finder")},
    {QStringLiteral("help5-0.pdf"), QStringLiteral("Help: How to Select a Meal")},
    {QStringLiteral("help6.pdf"), QStringLiteral("Help: How to use the Daily Meal Planner")},
    {QStringLiteral("help8.pdf"), QStringLiteral("Help: How to use the Grocery Planner")},
    {QStringLiteral("help7.pdf"), QStringLiteral("Help: How to use the Weekly Meal Planner")},
    {QStringLiteral("help5.pdf"), QStringLiteral("Help: How to use the Comparison Tool")},
    {QStringLiteral("help9.pdf"), QStringLiteral("Help: How to add or edit an ingredient")},
    {QStringLiteral("help10.pdf"), QStringLiteral("Help: How to add or edit an entree")},
    {QStringLiteral("help11.pdf"), QStringLiteral("Help: How to add or edit a spice")},
    {QStringLiteral("help12.pdf"), QStringLiteral("Help: How to use the weight loss calculator tool")},
    {QStringLiteral("help13.pdf"), QStringLiteral("Help: How to calculate target heart rate")},
};

// Every installed file name is appended straight to this path, so it always ends in a slash.
QString installDir() { return QStringLiteral(MENSARO_HELP_INSTALL_DIR) + QLatin1Char('/'); }

// The title of a PDF's information dictionary: a literal string, UTF-16
// with a byte-order mark as Qt writes it, or plain bytes.
QString pdfTitle(const QByteArray &pdf)
{
    // Only the first "/Title (" in the file is read; with none the empty result cannot equal any
    // caption, since each has text after "Help: ".
    const int at = pdf.indexOf("/Title (");
    if (at < 0)
        return {};
    QByteArray raw;
    // Reading starts just past the 8 characters of "/Title (" and stops at the first ')' not
    // preceded by a backslash; an escaped ')' or '\\' falls to the default branch and is kept as
    // the bare character.
    for (int i = at + 8; i < pdf.size(); ++i) {
        char c = pdf[i];
        if (c == '\\' && i + 1 < pdf.size()) {
            const char e = pdf[++i];
            switch (e) {
            case 'n': c = '\n'; break;
            case 'r': c = '\r'; break;
            case 't': c = '\t'; break;
            case 'b': c = '\b'; break;
            case 'f': c = '\f'; break;
            default:
                // An octal escape takes up to three digits, so "\376" gives 3*64 + 7*8 + 6 = 254,
                // the byte 0xFE.
                if (e >= '0' && e <= '7') {
                    int v = e - '0', n = 1;
                    while (n < 3 && i + 1 < pdf.size() && pdf[i + 1] >= '0' && pdf[i + 1] <= '7')
                        v = v * 8 + (pdf[++i] - '0'), ++n;
                    c = char(v);
                } else {
                    c = e;
                }
            }
        } else if (c == ')') {
            break;
        }
        raw += c;
    }
    // A leading 0xFE 0xFF marks big-endian UTF-16: each later byte pair becomes one QChar, high
    // byte first (0x00, 0x48 gives 0x0048), and a lone last byte is dropped by the i + 1 bound.
    if (raw.startsWith("\xfe\xff")) {
        QString out;
        for (int i = 2; i + 1 < raw.size(); i += 2)
            out += QChar(char16_t((uchar(raw[i]) << 8) | uchar(raw[i + 1])));
        return out;
    }
    // Without that mark each byte is taken as one Latin-1 character.
    return QString::fromLatin1(raw);
}

// Checks the installed document: a whole PDF with at least one page and
// the entry's caption without "Help: " as its title.
void expectDocument(const QString &file, const QString &caption)
{
    SCOPED_TRACE(file.toStdString());
    QFile f(installDir() + file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << "not installed";
    const QByteArray pdf = f.readAll();
    EXPECT_TRUE(pdf.startsWith("%PDF-"));
    // Trimming the last 64 bytes lets a newline after %%EOF pass.
    const QByteArray tail = pdf.right(64).trimmed();
    EXPECT_TRUE(tail.endsWith("%%EOF"));
    // The last xref, trailer and startxref must come in that order, so the final section of an
    // incrementally updated file is the one checked.
    const int xref = pdf.lastIndexOf("\nxref"), trailer = pdf.lastIndexOf("\ntrailer");
    EXPECT_TRUE(xref > 0 && trailer > xref && pdf.lastIndexOf("startxref") > trailer);
    // The word after "/Page" must end in whitespace, so "/Type /Pages" alone does not count as a
    // page.
    EXPECT_TRUE(pdf.contains("/Type /Page\n") || pdf.contains("/Type /Page\r") || pdf.contains("/Type /Page "))
        << "no page";
    // Dropping the six characters of "Help: " turns "Help: Overview" into the expected title
    // "Overview".
    EXPECT_EQ(pdfTitle(pdf), caption.mid(QStringLiteral("Help: ").size()));
}

TEST(HelpDocuments, EveryDocumentIsInstalledWithItsTitle)
{
    for (const auto &[file, caption] : kDocuments)
        expectDocument(file, caption);
}

TEST(HelpDocuments, EveryHelpEntryOfEveryWindowOpensItsDocument)
{
    // The installed program folder, with a database of its own.
    TestDb db(TestDb::Seeded);
    // QFile::copy does not overwrite, so a database left by an earlier run is removed first.
    const QString dbFile = installDir() + QStringLiteral("ingredient.mdb");
    QFile::remove(dbFile);
    ASSERT_TRUE(QFile::copy(db.path(), dbFile));
    ScriptedDialogs dialogs;
    RecordingShell shell;
    QTemporaryDir out;
    // The install folder is the program folder the help entries resolve against, while output goes
    // to a temporary folder.
    AppState st(dialogs, shell, installDir());
    st.output.setFolder(out.path());
    try {
        loadAsStarted(st);
    } catch (const db::Error &e) {
        FAIL() << e.describe().toStdString();
    }
    WindowHost host(st);
    st.host = &host;
    host.modalBlocks = false;
    registerAllForms(host);

    int opened = 0;
    // Every id from Splash to Reconcile is tried; ids with no built form, or whose show returns
    // null, are skipped.
    for (int id = int(FormId::Splash); id <= int(FormId::Reconcile); ++id) {
        const auto form = FormId(id);
        if (!host.isBuilt(form))
            continue;
        Form *w = host.show(form);
        if (!w)
            continue;
        for (QAction *a : w->findChildren<QAction *>()) {
            QString caption = a->text();
            // Mnemonic ampersands are stripped before the caption is matched and compared with the
            // table.
            caption.remove(QLatin1Char('&'));
            if (!caption.startsWith(QLatin1String("Help: ")))
                continue;
            SCOPED_TRACE((w->objectName() + QStringLiteral(": ") + caption).toStdString());
            // The message count is taken before triggering, so any message the entry shows is
            // reported with its text.
            const int messages = int(dialogs.messages.size());
            shell.targets.clear();
            a->trigger();
            EXPECT_EQ(int(dialogs.messages.size()), messages) << dialogs.last().toStdString();
            // Each entry must hand the shell exactly one target, a file the table knows under this
            // caption, requested as the install folder, '|', then the file.
            ASSERT_EQ(shell.targets.size(), 1);
            const QString file = shell.targets.first();
            ASSERT_EQ(kDocuments.count(file), 1u) << "a document the table lacks: " << file.toStdString();
            EXPECT_EQ(kDocuments.at(file), caption);
            EXPECT_EQ(shell.requests.last(), installDir() + QLatin1Char('|') + file);
            expectDocument(file, caption);
            ++opened;
        }
        // Each form is closed before the next id is shown.
        host.close(form);
    }
    // With no Help entry found the loop checks nothing, so at least one must open.
    EXPECT_GT(opened, 0);
    // host is destroyed before st, being declared after it, so st stops pointing at it first.
    st.host = nullptr;
}

TEST(HelpDocuments, TheBuilderRefusesAnEmptyOrUntitledText)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("help99.pdf"));
    // Each text must be refused with the file's name and the given reason in the error.
    struct Case { const char *text; const char *says; } cases[] = {
        {"", "is empty"},
        {"  \n\n", "is empty"},
        {"Some words but no heading.\n", "has no title"},
    };
    for (const auto &c : cases) {
        // The same source path serves every case, and Truncate clears the previous case's text.
        const QString md = dir.filePath(QStringLiteral("help99.md"));
        QFile f(md);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(c.text);
        f.close();
        QString error;
        EXPECT_FALSE(helpdoc::write(md, pdf, &error)) << c.text;
        EXPECT_TRUE(error.contains(QLatin1String("help99.md"))) << error.toStdString();
        EXPECT_TRUE(error.contains(QLatin1String(c.says))) << error.toStdString();
        // A refused text leaves no PDF behind.
        EXPECT_FALSE(QFile::exists(pdf));
    }
    QString error;
    // A source that does not exist is refused too, naming that file.
    EXPECT_FALSE(helpdoc::write(dir.filePath(QStringLiteral("missing.md")), pdf, &error));
    EXPECT_TRUE(error.contains(QLatin1String("missing.md")));
}

} // namespace
