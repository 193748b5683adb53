#pragma once
// The ingredient finder's comma-separated file: one record per entree line
// that uses the chosen ingredient.
#include <QByteArray>
#include <QString>

struct Catalogue;

inline constexpr const char *kFinderFile = "ingredientfinder.csv";
inline constexpr const char *kFinderLocked =
    "Close the spreadsheet or re-name it before selecting another ingredient.";

// Records in entree order, then line order: "Name (A, B)","1.5","cup" CR LF.
// A field that begins with "=", "+", "-", "@", a tab or a carriage return
// is written with a leading apostrophe, so that no spreadsheet takes it for
// a formula.
// Spices 25070 and 25071 count as the ingredients 152 and 201.
QByteArray FinderRecords(const Catalogue &cat, int chosenID);

// Replaces the file's content. False when it cannot be written; the file
// is closed either way.
bool WriteFinderFile(const QString &path, const QByteArray &records);
