/*
 * Builds a synthetic programme guide from channel numbers alone and writes it three ways: as an
 * XMLTV file, as a catalogue whose stations come from an imported M3U playlist, and as rows
 * inserted straight into the guide database. ForEachProgramme drives both programme writers, so
 * the XML and the database get the same times and text seeds for each channel and days value.
 * ChannelId gives the one string that links XML channel ids, playlist tvg-ids and guide keys.
 */
#include "generated_guide.h"

#include <QFile>

#include <iterator>

#include "catalogue/catalogue_schema.h"
#include "catalogue/catalogue_settings.h"
#include "catalogue/dao_database.h"
#include "catalogue/playlist_importer.h"
#include "guide/guide_keys.h"
#include "guide/guide_schema.h"
#include "guide/guide_statement.h"
#include "guide/guide_store.h"

namespace {

// Cycled by the programme counter; their mean is 355/6 ≈ 59.2 minutes, about 24 programmes a day.
constexpr int kLengthsMinutes[] = {20, 30, 45, 60, 90, 110};
constexpr const char* kWords[] = {"news",    "weather", "report",  "live",   "evening", "special",
                                  "journal", "culture", "science", "travel", "market",  "sport",
                                  "music",   "history", "nature",  "people", "city",    "talk"};

// Channel 7 gives "channel0007.example"; rightJustified pads but does not cut, so channel 12345
// keeps all five digits.
QByteArray ChannelId(int channel) {
    return "channel" + QByteArray::number(channel).rightJustified(4, '0') + ".example";
}

// Each word takes one linear congruential step, and bits 16 and up pick the word. Equal seeds give
// equal words, so Words(n, 1) is always the first word of Words(n, 3).
QByteArray Words(unsigned seed, int count) {
    QByteArray text;
    for (int i = 0; i < count; ++i) {
        seed = seed * 1103515245u + 12345u;
        if (i > 0) text += ' ';
        text += kWords[(seed >> 16) % (sizeof kWords / sizeof *kWords)];
    }
    return text;
}

// Shifting by 3600 s and then labelling the result +0100 keeps the instant; utcSeconds 0 gives
// "19700101010000 +0100".
QByteArray XmltvTime(qint64 utcSeconds) {
    // Written in +0100, as a guide from central Europe would be.
    return QDateTime::fromSecsSinceEpoch(utcSeconds + 3600, Qt::UTC)
               .toString(QStringLiteral("yyyyMMddHHmmss"))
               .toLatin1() +
           " +0100";
}

}  // namespace

// Calls `programme(start, stop, n)` for each programme of the channel, in order.
template <typename Programme>
void ForEachProgramme(int channel, qint64 start, qint64 end, Programme programme) {
    // Seeding with channel × 7919 gives each channel its own sequence. Channel 0 starts with n =
    // 0, so its programmes run 20, 30, 45 … minutes. The last programme can end after `end`,
    // because stop is not clamped.
    unsigned n = unsigned(channel) * 7919u;
    for (qint64 t = start; t < end; ++n) {
        const qint64 stop = t + kLengthsMinutes[n % std::size(kLengthsMinutes)] * 60;
        programme(t, stop, n);
        t = stop;
    }
}

int WriteGeneratedGuide(const QString& xmlPath, const QDateTime& from,
                        const GeneratedGuideShape& shape) {
    QFile file(xmlPath);
    // Returns 0, the same value as for a shape with no channels.
    if (!file.open(QIODevice::WriteOnly)) return 0;
    QByteArray out =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<!DOCTYPE tv SYSTEM \"xmltv.dtd\">\n"
        "<tv generator-info-name=\"zentavo bench\">\n";
    for (int c = 0; c < shape.channels; ++c) {
        out += "  <channel id=\"" + ChannelId(c) + "\">\n    <display-name lang=\"en\">Channel " +
               QByteArray::number(c) + "</display-name>\n    <icon src=\"https://logo.example/" +
               QByteArray::number(c) + ".png\"/>\n  </channel>\n";
    }
    const qint64 start = from.toSecsSinceEpoch();
    // Computed in qint64 so a large days value does not overflow int.
    const qint64 end = start + qint64(shape.days) * 24 * 3600;
    int programmes = 0;
    for (int c = 0; c < shape.channels; ++c) {
        const QByteArray id = ChannelId(c);
        ForEachProgramme(c, start, end, [&](qint64 t, qint64 stop, unsigned n) {
            out += "  <programme start=\"" + XmltvTime(t) + "\" stop=\"" + XmltvTime(stop) +
                   "\" channel=\"" + id + "\">\n    <title lang=\"en\">" + Words(n, 3) +
                   (n % 7 == 0 ? " &amp; friends" : "") + "</title>\n    <desc lang=\"en\">" +
                   Words(n * 31u, 30) + ".</desc>\n    <category lang=\"en\">" + Words(n, 1) +
                   "</category>\n  </programme>\n";
            ++programmes;
            // Flushes once the buffer passes 1 MiB, so the roughly 140 MB of output is never held
            // in memory at once; writes stay in order.
            if (out.size() > (1 << 20)) {
                file.write(out);
                out.clear();
            }
        });
    }
    out += "</tv>\n";
    file.write(out);
    return programmes;
}

void MakeGuideCatalogue(const QString& path, const GeneratedGuideShape& shape) {
    CDaoDatabase db;
    // Schema and starter rows go in one transaction before any station exists.
    db.Create(path, CatalogueConnectText(CataloguePassword()));
    db.BeginTrans();
    for (const QString& statement : CatalogueSchemaStatements()) db.Execute(statement);
    for (const QString& statement : CatalogueStarterRowStatements()) db.Execute(statement);
    db.CommitTrans();
    // The stations come as a user's would: a playlist whose entries carry the tvg-ids.
    QByteArray playlist = "#EXTM3U\n";
    for (int c = 0; c < shape.channels; ++c) {
        playlist += "#EXTINF:-1 tvg-id=\"" + ChannelId(c) + "\",Station " + QByteArray::number(c) +
                    "\nhttp://tv.example/" + QByteArray::number(c) + ".m3u8\n";
    }
    CPlaylistImporter importer(db);
    importer.Add(ReadPlaylist(playlist, PlaylistFormat::M3u));
    // Guide keys and guide tables are written inside the importer's apply step, after the playlist
    // rows.
    importer.Apply([&](CDaoDatabase& database) {
        WriteImportedGuideKeys(database, importer);
        EnsureGuideTables(database);
    });
}

int WriteGeneratedGuideFile(const QString& cataloguePath, const QDateTime& from,
                            const GeneratedGuideShape& shape) {
    CDaoDatabase guide;
    // The guide file's path comes from the catalogue path and it opens with an empty connect text;
    // tables are made before the transaction begins.
    guide.Create(GuideFilePath(cataloguePath), QString());
    CreateGuideFileTables(guide);
    guide.BeginTrans();
    // Both statements are prepared once and reused; Reset must come before each new set of binds.
    CGuideStatement channel(guide, "INSERT INTO Channel (ChannelKey) VALUES (?1)");
    CGuideStatement programme(guide,
                              "INSERT INTO Programme (ChannelKey, StartTime, StopTime, Title, "
                              "Description, Source) VALUES (?1, ?2, ?3, ?4, ?5, 0)");
    const qint64 start = from.toSecsSinceEpoch();
    const qint64 end = start + qint64(shape.days) * 24 * 3600;
    int programmes = 0;
    for (int c = 0; c < shape.channels; ++c) {
        const QString key = GuideKey(QString::fromLatin1(ChannelId(c)));
        channel.Reset();
        channel.Bind(1, key);
        channel.Execute();
        ForEachProgramme(c, start, end, [&](qint64 t, qint64 stop, unsigned n) {
            programme.Reset();
            programme.Bind(1, key);
            programme.Bind(2, t);
            programme.Bind(3, stop);
            // Titles here never get the " &amp; friends" suffix, and no category is stored; Source
            // is fixed at 0 in the SQL.
            programme.Bind(4, QByteArrayView(Words(n, 3)));
            programme.Bind(5, QByteArrayView(Words(n * 31u, 30)));
            programme.Execute();
            ++programmes;
        });
    }
    // One transaction covers every insert, so nothing is committed until all channels are written.
    guide.CommitTrans();
    return programmes;
}
