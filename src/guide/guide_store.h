#pragma once

#include <QString>

#include <memory>

class CDaoDatabase;

// The programme guide's own database file, beside the catalogue it belongs to (the catalogue
// "zentavo.dat" has the guide "zentavo-guide.dat"): the same engine, without a key, for it
// holds only public data. A load builds a new file and puts it in place by renaming it, so
// the file is never written while it is read. Its tables:
//   Channel (ChannelKey)                       each channel a station uses, by its folded id
//   ChannelName (NameKey, ChannelKey)          the display names of those channels, folded
//   Programme (ChannelKey, StartTime, StopTime, Title, Description, Source, SubTitle, Episode)
// Times are whole seconds since 1970-01-01 UTC; Source counts the load's sources from 0.
// Files made before SubTitle and Episode lack those two columns and are read without them.
QString GuideFilePath(const QString& cataloguePath);

// Ids and names are compared folded (without regard to case, in every script).
QString GuideKey(const QString& text);

// Makes the tables in a new, empty guide file.
void CreateGuideFileTables(CDaoDatabase& guide);

// The window's view of the guide file: opened when first asked for, and opened again when a
// load has put a new file in its place. Never writes.
class CGuideFileReader {
public:
    explicit CGuideFileReader(CDaoDatabase& catalogue);
    ~CGuideFileReader();
    CGuideFileReader(const CGuideFileReader&) = delete;
    CGuideFileReader& operator=(const CGuideFileReader&) = delete;

    // The guide file as it is now, or nullptr when there is none (or the catalogue is closed).
    // Throws CDaoException when it cannot be read.
    CDaoDatabase* Guide();
    // The file that Guide() gave has the SubTitle and Episode columns.
    bool HasProgrammeDetails() const { return m_bDetails; }

private:
    struct Identity {
        unsigned long long device = 0;
        unsigned long long inode = 0;
        long long modifiedNs = 0;
        bool operator==(const Identity&) const = default;
    };

    CDaoDatabase& m_catalogue;
    std::unique_ptr<CDaoDatabase> m_guide;
    Identity m_identity;
    bool m_bDetails = false;
};
