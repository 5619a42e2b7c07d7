// libFuzzer target: the streaming XMLTV reader on arbitrary bytes. A streaming reader must not
// depend on where its buffers end: the same bytes fed in small pieces give the same channels,
// programmes and outcome as fed at once. Texts stay within their bounds, and a problem names a
// line of the input.
#include <QByteArray>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "guide/xmltv_reader.h"
#include "guide/xmltv_time.h"

namespace {

void Require(bool condition) {
    if (!condition) __builtin_trap();
}

class CPieceSource final : public IGuideByteSource {
public:
    CPieceSource(const QByteArray& bytes, qint64 piece) : m_bytes(bytes), m_piece(piece) {}
    qint64 Read(char* buffer, qint64 size) override {
        const qint64 count = std::min({size, m_piece, qint64(m_bytes.size()) - m_at});
        std::memcpy(buffer, m_bytes.constData() + m_at, size_t(count));
        m_at += count;
        return count;
    }
    QString ErrorText() const override { return {}; }

private:
    const QByteArray& m_bytes;
    qint64 m_piece;
    qint64 m_at = 0;
};

// Everything the reader reported, as one comparable record.
struct Recorder final : IXmltvSink {
    QByteArray record;
    qint64 lastLine = 0;
    void Channel(const XmltvChannel& channel) override {
        Require(channel.line >= lastLine);
        Require(channel.displayNames.size() <= size_t(kMaxDisplayNames));
        lastLine = channel.line;
        record += "C" + QByteArray::number(channel.line) + ":" + channel.id;
        for (const QByteArray& name : channel.displayNames) {
            Require(name.size() <= kMaxDisplayNameBytes);
            record += "|" + name;
        }
        record += '\n';
    }
    void Programme(const XmltvProgramme& programme) override {
        Require(programme.line >= lastLine);
        Require(programme.title.size() <= kMaxTitleBytes);
        Require(programme.description.size() <= kMaxDescriptionBytes);
        lastLine = programme.line;
        ParseXmltvTime(programme.start);
        ParseXmltvTime(programme.stop);
        record += "P" + QByteArray::number(programme.line) + ":" + programme.channel + "|" +
                  programme.start + "|" + programme.stop + "|" + programme.title + "|" +
                  programme.description + (programme.cut ? "|cut" : "") + '\n';
    }
    bool Continue(qint64) override { return true; }
};

QByteArray ReadAll(const QByteArray& bytes, qint64 piece) {
    CPieceSource source(bytes, piece);
    Recorder recorder;
    const XmltvReadResult result = ReadXmltv(source, recorder);
    Require(result.cancelled == false);
    Require((result.errorLine == 0) == result.error.isEmpty());
    Require(result.errorLine == 0 ||
            (result.errorLine >= 1 && result.errorLine <= bytes.count('\n') + 1));
    return recorder.record + "E" + QByteArray::number(result.errorLine) + ":" +
           result.error.toUtf8();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const qint64 piece = 1 + data[0] % 16;
    const QByteArray bytes(reinterpret_cast<const char*>(data) + 1, qsizetype(size - 1));
    Require(ReadAll(bytes, piece) == ReadAll(bytes, qint64(1) << 30));
    return 0;
}
