#pragma once

#include <QDateTime>
#include <QString>

// A generated programme guide of real size and a catalogue whose stations use it: `channels`
// channels (each a station with that tvg-id), `days` days of programmes each from `from`
// (20 to 110 minutes long, about 24 a day), titles and descriptions of realistic length, some
// with entity references, as XMLTV with "+0100" offsets. 1,000 channels over 14 days give
// about 340,000 programmes in about 140 MB.
struct GeneratedGuideShape {
    int channels = 1000;
    int days = 14;
};

// Writes the guide to `xmlPath`; returns the number of programmes written.
int WriteGeneratedGuide(const QString& xmlPath, const QDateTime& from,
                        const GeneratedGuideShape& shape = {});

// Makes a new catalogue at `path` with one station per channel of the guide (codes ZT0001,
// ZT0002, ... in channel order), each tagged with the channel's tvg-id.
void MakeGuideCatalogue(const QString& path, const GeneratedGuideShape& shape = {});

// Writes the same programmes as WriteGeneratedGuide straight into the guide file beside the
// catalogue at `cataloguePath`, as a load would leave it (no XMLTV in between); returns the
// number of programmes written.
int WriteGeneratedGuideFile(const QString& cataloguePath, const QDateTime& from,
                            const GeneratedGuideShape& shape = {});
