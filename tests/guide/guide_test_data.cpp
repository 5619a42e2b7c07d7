/*
 * Builds small XMLTV documents as byte arrays, writes bytes to disk plain or gzip-compressed,
 * turns ISO texts into UTC times, and runs SQL on a catalogue's guide file, creating that file and
 * its tables first when it is missing.
 */
#include "guide_test_data.h"

#include <QFileInfo>

#include "catalogue/dao_database.h"
#include "guide/guide_statement.h"
#include "guide/guide_store.h"

#include <QFile>

#include <gtest/gtest.h>
#include <zlib.h>

QByteArray GuideXml(const QByteArray& body) {
    // The body is followed directly by the closing tag, so it must end with its own newline for
    // "</tv>" to sit on a line of its own.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<tv>\n" + body + "</tv>\n";
}

QByteArray ChannelXml(const char* id, const char* displayName) {
    return QByteArray("<channel id=\"") + id + "\"><display-name>" + displayName +
           "</display-name></channel>\n";
}

QByteArray ProgrammeXml(const char* channel, const QByteArray& start, const QByteArray& stop,
                        const char* title) {
    QByteArray tag = QByteArray("<programme start=\"") + start + "\"";
    if (!stop.isEmpty()) tag += QByteArray(" stop=\"") + stop + "\"";
    // The description is always "About " and the title, so a test can tell which programme a
    // description came from.
    return tag + " channel=\"" + channel + "\"><title lang=\"en\">" + title +
           "</title><desc>About " + title + "</desc></programme>\n";
}

QString WriteGuideFile(const QString& path, const QByteArray& bytes, bool gzip) {
    if (gzip) {
        // QFile::encodeName gives the path in the local 8-bit form that zlib's C API takes.
        gzFile file = gzopen(QFile::encodeName(path).constData(), "wb");
        EXPECT_NE(file, nullptr);
        // gzwrite returns the number of uncompressed bytes taken, so a full write equals the input
        // size; EXPECT is used because gtest's ASSERT only works in functions returning void.
        EXPECT_EQ(gzwrite(file, bytes.constData(), unsigned(bytes.size())), int(bytes.size()));
        gzclose(file);
    } else {
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    return path;
}

QDateTime Utc(const char* isoText) {
    QDateTime when = QDateTime::fromString(QLatin1String(isoText), Qt::ISODate);
    // setTimeSpec keeps the parsed clock fields and only relabels them, so "2026-12-13T20:00:00"
    // means 20:00 UTC whatever the machine's zone is.
    when.setTimeSpec(Qt::UTC);
    return when;
}

void ExecuteOnGuideFile(const QString& cataloguePath, const QStringList& statements) {
    const QString path = GuideFilePath(cataloguePath);
    CDaoDatabase guide;
    if (QFileInfo::exists(path)) {
        guide.Open(path, false, false, QString());
    } else {
        guide.Create(path, QString());
        CreateGuideFileTables(guide);
    }
    // Statements run in the order given, each passed as UTF-8.
    for (const QString& statement : statements)
        ExecuteGuideSql(guide, statement.toUtf8().constData());
}
