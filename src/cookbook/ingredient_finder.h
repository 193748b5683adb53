#pragma once
// The ingredient finder's comma-separated file: one record per entree line
// that uses the chosen ingredient.
#include <QByteArray>
#include <QString>

struct Catalogue;

inline constexpr const char *kFinderFile = "ingredientfinder.csv";

// Records in entree order, then line order: "Name (A, B)","1.5","cup" CR LF.
// A field that begins with "=", "+", "-", "@", a tab or a carriage return
// is written with a leading apostrophe, so that no spreadsheet takes it for
// a formula.
// Spices 25070 and 25071 count as the ingredients 152 and 201.
QByteArray FinderRecords(const Catalogue &cat, int chosenID);

// Puts the records at the path as a whole list, or leaves the list that was
// there as it was; returns why it could not (the file and the cause, as
// every file of the program is named), empty when it did. Nothing is
// written through a link, and nothing but a file at the path is replaced.
QString WriteFinderFile(const QString &path, const QByteArray &records);
