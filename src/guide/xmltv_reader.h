#pragma once

#include <QByteArray>
#include <QString>

#include <vector>

#include "guide/xml_scanner.h"

// Reads XMLTV programme guides (<tv> holding <channel> and <programme> elements) through the
// XML scanner (xml_scanner.h: streamed, bounded, well formed, one encoding), keeping of each
// element only what the guide needs, one element's texts at a time.

// Texts are UTF-8 with references decoded and surrounding blanks removed.
struct XmltvChannel {
    QByteArray id;
    std::vector<QByteArray> displayNames;  // at most kMaxDisplayNames
    qint64 line = 0;                       // of the start tag
};

struct XmltvProgramme {
    QByteArray channel;
    QByteArray start;        // as written ("20261213200000 +0100"), see ParseXmltvTime
    QByteArray stop;         // empty when the guide gives none
    QByteArray title;        // the first <title>; cut after kMaxTitleBytes
    QByteArray description;  // the first <desc>; cut after kMaxDescriptionBytes
    QByteArray subTitle;     // the first <sub-title>; cut after kMaxTitleBytes
    QByteArray episode;      // <episode-num>: "onscreen" as written, else "xmltv_ns" as "S1 E5"
    bool cut = false;        // the title or description was longer and has been cut
    qint64 line = 0;         // of the start tag
};

// Receives what the reader finds, in document order.
class IXmltvSink {
public:
    virtual ~IXmltvSink() = default;
    virtual void Channel(const XmltvChannel& channel) = 0;
    virtual void Programme(const XmltvProgramme& programme) = 0;
    // After each buffer read, the bytes of the document read so far; false ends the read
    // (cancelled).
    virtual bool Continue(qint64 bytesRead) = 0;
};

struct XmltvReadResult {
    bool cancelled = false;
    qint64 errorLine = 0;       // 0: read to the end without a problem (or cancelled)
    QString error;              // what is wrong on errorLine, or with the source
    bool sourceFailed = false;  // the bytes could not be read (a damaged compressed file)
    bool Ok() const { return !cancelled && errorLine == 0 && !sourceFailed; }
};

inline constexpr qsizetype kMaxTitleBytes = 4 * 1024;
inline constexpr qsizetype kMaxDescriptionBytes = 64 * 1024;
inline constexpr qsizetype kMaxDisplayNameBytes = 1024;
inline constexpr int kMaxDisplayNames = 16;

// Reads the whole source, calling the sink for each channel and programme. Errors in the
// document end the read at once; the sink keeps what it was given before.
XmltvReadResult ReadXmltv(IGuideByteSource& source, IXmltvSink& sink);
