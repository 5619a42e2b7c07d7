#pragma once

#include <QString>

#include "catalogue/dao_database.h"

// A guide file being built under a temporary name beside the one it is to replace: made
// empty with the guide's tables, written without a journal (until it is put in place nothing
// reads it, and a failure deletes it), then synced to the disk and renamed over the old one
// in one step, so that a reader finds either the old guide or the whole new one. Deleted when
// it goes without having been put in place.
class CNewGuideFile {
public:
    // Throws CDaoException when it cannot be made.
    explicit CNewGuideFile(const QString& guidePath);
    ~CNewGuideFile();
    CNewGuideFile(const CNewGuideFile&) = delete;
    CNewGuideFile& operator=(const CNewGuideFile&) = delete;

    CDaoDatabase& Database() { return m_db; }
    // Closes, syncs and renames it; throws CDaoException when that fails (nothing changed).
    void PutInPlace();

private:
    void Remove();

    const QString m_guidePath;
    const QString m_path;
    CDaoDatabase m_db;
    bool m_placed = false;
};
