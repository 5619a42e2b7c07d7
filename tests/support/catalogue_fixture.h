#pragma once

#include <QString>
#include <QTemporaryDir>
#include <QVariant>

#include "catalogue/dao_database.h"

#include <utility>
#include <vector>

// A catalogue file made for one test: every table of the schema, empty, keyed with the
// catalogue password, in a temporary directory removed afterwards. The fixture keeps its own
// connection to the file, as a second user of the file would.
class CTempCatalogue {
public:
    using Row = std::vector<std::pair<QString, QVariant>>;

    CTempCatalogue();

    const QString& Path() const { return m_strPath; }
    QString Dir() const { return m_dir.path(); }

    // Appends rows to a table; fields not named get the column defaults.
    void Insert(const QString& table, const std::vector<Row>& rows);
    // Runs SQL on the file directly (to break it on purpose: drop a table, add a row).
    void Execute(const QString& sql);
    // The number of rows of a table.
    int Count(const QString& table);

    // A small catalogue: a few countries, genres, languages, types and stations.
    void FillSample();

private:
    QTemporaryDir m_dir;
    QString m_strPath;
    CDaoDatabase m_db;  // kept open: unlocking the file costs a key derivation
};

// The whole file's bytes, to show that something left it untouched.
QByteArray FileBytes(const QString& path);
