#pragma once
// The help documents: each is a short markdown text in data/help/, turned
// into a PDF of the same name at build time.
#include <QString>

namespace helpdoc {

// The document title: the text of the first heading ("# Overview" gives
// "Overview"); empty when the text has none.
QString title(const QString &markdown);

// Reads the markdown file and writes it as an A4 PDF with its title set.
// Refuses a missing, unreadable or empty text, or one without a heading,
// with a message naming the file; nothing is written then. Needs a
// QGuiApplication.
bool write(const QString &textPath, const QString &pdfPath, QString *error);

} // namespace helpdoc
