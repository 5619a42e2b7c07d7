/*
 * Locates, lays out and reads the separate guide database file that sits beside a catalogue.
 * GuideFilePath derives its name and CreateGuideFileTables builds its tables in a new file.
 * CGuideFileReader keeps one connection to that file and opens a new one whenever the file found
 * at that path is a different file or has been modified.
 */
#include "guide/guide_store.h"

#include <QDir>
#include <QFileInfo>

#include <sys/stat.h>

#include "catalogue/dao_database.h"
#include "guide/guide_statement.h"

namespace {

// The statements run in this order, and each index comes after the table it covers.
const char* const kGuideFileTables[] = {
    "CREATE TABLE Channel (ChannelKey TEXT PRIMARY KEY) WITHOUT ROWID",
    "CREATE TABLE ChannelName (NameKey TEXT, ChannelKey TEXT)",
    "CREATE INDEX idx_ChannelName_NameKey ON ChannelName (NameKey)",
    "CREATE TABLE Programme (ChannelKey TEXT, StartTime INTEGER, StopTime INTEGER, "
    "Title TEXT, Description TEXT, Source INTEGER, SubTitle TEXT, Episode TEXT)",
    // Stop times are in the index too: a window of time is found among the channel's entries
    // without reading the rows that end before it.
    "CREATE INDEX idx_Programme_ChannelKey_StartTime ON Programme (ChannelKey, StartTime, "
    "StopTime)",
};

}  // namespace

QString GuideFilePath(const QString& cataloguePath) {
    const QFileInfo catalogue(cataloguePath);
    // For /data/zentavo.dat, completeBaseName is "zentavo", giving /data/zentavo-guide.dat; a name
    // like a.b.dat keeps "a.b" and gives a.b-guide.dat.
    return catalogue.dir().filePath(catalogue.completeBaseName() + QStringLiteral("-guide.dat"));
}

QString GuideKey(const QString& text) {
    return text.toCaseFolded();
}

void CreateGuideFileTables(CDaoDatabase& guide) {
    for (const char* sql : kGuideFileTables) ExecuteGuideSql(guide, sql);
}

CGuideFileReader::CGuideFileReader(CDaoDatabase& catalogue) : m_catalogue(catalogue) {}

CGuideFileReader::~CGuideFileReader() = default;

CDaoDatabase* CGuideFileReader::Guide() {
    if (!m_catalogue.IsOpen()) return nullptr;
    const QString path = GuideFilePath(m_catalogue.GetName());
    struct stat info {};
    // When stat fails there is no file at that path, so the old connection is dropped rather than
    // kept on a file that is gone.
    if (::stat(QFile::encodeName(path).constData(), &info) != 0) {
        m_guide.reset();
        return nullptr;
    }
    // Device, inode and nanosecond modification time identify the file: a rename puts a different
    // inode at the path, so a new file is noticed even within the same second.
    const Identity now{info.st_dev, info.st_ino,
                       info.st_mtim.tv_sec * 1000000000LL + info.st_mtim.tv_nsec};
    if (!m_guide || !(now == m_identity)) {
        m_guide.reset();
        auto guide = std::make_unique<CDaoDatabase>();
        guide->Open(path, false, true, QString());
        m_bDetails = false;
        CGuideStatement columns(*guide, "PRAGMA table_info(Programme)");
        while (columns.Step())
            m_bDetails = m_bDetails || columns.Text(1) == QLatin1String("Episode");
        m_guide = std::move(guide);
        m_identity = now;
    }
    return m_guide.get();
}
