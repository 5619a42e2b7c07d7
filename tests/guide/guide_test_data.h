#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

// Small XMLTV documents for the guide's tests.

// "<tv>" around the body, with an XML declaration; the body starts on line 3.
QByteArray GuideXml(const QByteArray& body);
QByteArray ChannelXml(const char* id, const char* displayName);
// A programme on one line; an empty stop leaves the attribute out.
QByteArray ProgrammeXml(const char* channel, const QByteArray& start, const QByteArray& stop,
                        const char* title);

// Writes the bytes to a file, gzip-compressed when `gzip` is set; returns the path.
QString WriteGuideFile(const QString& path, const QByteArray& bytes, bool gzip = false);

QDateTime Utc(const char* isoText);

// Runs these statements on the guide file of the catalogue, made with its tables first when
// there is none.
void ExecuteOnGuideFile(const QString& cataloguePath, const QStringList& statements);
