/*
 * title scans the lines for the first "# " heading. write reads the markdown and refuses it unless
 * it has text and a title. It then lays the text out through QTextDocument onto an A4 QPdfWriter
 * that writes into a QSaveFile, and commits only after printing. Each refusal fills *error and
 * returns false, so error must not be null.
 */
#include "helpdoc.h"

#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QSaveFile>
#include <QTextDocument>

namespace helpdoc {

QString title(const QString &markdown)
{
    for (const QString &line : markdown.split(QLatin1Char('\n'))) {
        const QString t = line.trimmed();
        // Lines are trimmed first, so "  # Intro" gives "Intro"; "## Part" and "#Title" do not
        // match.
        if (t.startsWith(QLatin1String("# ")))
            return t.mid(2).trimmed();
    }
    return {};
}

bool write(const QString &textPath, const QString &pdfPath, QString *error)
{
    // Only the missing-title message uses this bare file name; the others give the full path.
    const QString name = QFileInfo(textPath).fileName();
    QFile in(textPath);
    if (!in.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("The help text \"%1\" cannot be read: %2").arg(textPath, in.errorString());
        return false;
    }
    const QString text = QString::fromUtf8(in.readAll());
    if (text.trimmed().isEmpty()) {
        *error = QStringLiteral("The help text \"%1\" is empty.").arg(textPath);
        return false;
    }
    const QString heading = title(text);
    if (heading.isEmpty()) {
        *error = QStringLiteral("The help text \"%1\" has no title (a first line \"# Title\").").arg(name);
        return false;
    }

    // Written beside the target and renamed at the end, so a failed build
    // never leaves a half-written document behind.
    QSaveFile out(pdfPath);
    if (!out.open(QIODevice::WriteOnly)) {
        *error = QStringLiteral("\"%1\" cannot be written: %2").arg(pdfPath, out.errorString());
        return false;
    }
    {
        QPdfWriter pdf(&out);
        pdf.setPageSize(QPageSize(QPageSize::A4));
        pdf.setPageMargins(QMarginsF(20, 18, 20, 18), QPageLayout::Millimeter);
        pdf.setTitle(heading);
        pdf.setCreator(QStringLiteral("Mensaro"));

        QTextDocument doc;
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPointSizeF(10.5);
        doc.setDefaultFont(font);
        doc.setMarkdown(text);
        // Lay the text out on the page's printable area in points.
        doc.setPageSize(pdf.pageLayout().paintRect(QPageLayout::Point).size());
        doc.print(&pdf);
    }
    // If commit fails, QSaveFile discards its temporary file and the target keeps its former
    // contents.
    if (!out.commit()) {
        *error = QStringLiteral("\"%1\" cannot be written: %2").arg(pdfPath, out.errorString());
        return false;
    }
    return true;
}

} // namespace helpdoc
