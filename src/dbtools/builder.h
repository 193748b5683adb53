#pragma once
// Makes a new "ingredient.mdb" from the readable layout and seed under data/.
//
// data/schema.sql  the tables and saved queries
// data/seed/*.tsv  one file per table, named after it: a header line with
//                  the field names, then one record per line, fields
//                  separated by tabs ("\t", "\n" and "\\" stand for a tab,
//                  a line break and a backslash). Lines starting with "#"
//                  and empty lines are skipped. Fields not named keep the
//                  table's defaults.
#include <QString>
#include <QStringList>
#include <functional>

namespace db { class Connection; }

namespace builder {

// Creates the database at path. Refuses (returns false) when a file is
// already there: an existing database is the user's data. The file appears
// only when it is complete. afterSeed runs inside the same operation, after
// the rows are in (the seed uses it to compute what is derived from them).
bool build(const QString &path, const QString &schemaFile, const QStringList &seedFiles,
           QString *error, const std::function<void(db::Connection &)> &afterSeed = {});

// The seed files of a data folder, in the order they load.
QStringList seedFiles(const QString &dataDir);

// Loads one seed file into its table (the file's base name).
void loadSeedFile(db::Connection &conn, const QString &file);

// Splits a seed line into its fields, undoing the escapes.
QStringList splitSeedLine(const QString &line);

} // namespace builder
