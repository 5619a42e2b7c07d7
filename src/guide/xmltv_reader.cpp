/*
 * Maps the scanner's stream of tags, attributes, text and references onto XMLTV channels and
 * programmes, handing each one to the sink only when its element closes. CXmltvMapping keeps a
 * stack of the open elements' kinds. StartTag classifies a tag by its parent on that stack,
 * ElementOpened pushes it and starts a fresh channel, programme or text, and ElementClosed pops it
 * and passes the result on. A single CTextCollector serves every text element, so only one
 * element's text is gathered at a time, within the header's byte limits. ReadXmltv turns the
 * scanner's exceptions into an XmltvReadResult.
 */
#include "guide/xmltv_reader.h"

#include <QList>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace {

// The kind of an open element to the guide. A known name under the wrong parent is Other, so its
// text is not collected and its children are Other too.
enum class Element {
    Other,
    Tv,
    Channel,
    DisplayName,
    Programme,
    Title,
    Desc,
    SubTitle,
    EpisodeNum
};

// An xmltv_ns episode number ("season.episode.part", each counted from 0, perhaps "n/total")
// as a viewer reads it: "S1 E5"; empty when it names neither.
QByteArray EpisodeFromXmltvNs(const QByteArray& text) {
    const QList<QByteArray> parts = text.split('.');
    const auto number = [&](int index) -> QByteArray {
        if (index >= parts.size()) return {};
        bool ok = false;
        // Only the part before a '/' counts ("4/10" gives 4). A blank or non-numeric part gives
        // nothing, and a 0-based count becomes 1-based.
        const int value = parts[index].split('/').first().trimmed().toInt(&ok);
        return ok && value >= 0 ? QByteArray::number(value + 1) : QByteArray();
    };
    // For "0.4." this gives season "1" and episode "5", shown as "S1 E5". For ".4." the season is
    // empty, giving "E5".
    const QByteArray season = number(0);
    const QByteArray episode = number(1);
    QByteArray shown;
    if (!season.isEmpty()) shown += "S" + season;
    if (!episode.isEmpty()) shown += (shown.isEmpty() ? "E" : " E") + episode;
    return shown;
}

// One element's text, kept up to a bound; what lies beyond it is dropped and remembered.
class CTextCollector {
public:
    // Discards any earlier text. Collection is active while m_depth is nonzero, so a depth of 0
    // would start nothing.
    void Begin(size_t limit, size_t depth) {
        m_text.clear();
        m_limit = limit;
        m_depth = depth;
        m_cut = false;
    }
    bool Active() const { return m_depth != 0; }
    size_t Depth() const { return m_depth; }
    void Append(std::string_view text, bool latin1) {
        const char* data = text.data();
        const size_t size = text.size();
        if (!Active()) return;
        // The bytes still free under the bound. The min keeps the subtraction from wrapping.
        const size_t room = m_limit - std::min(m_limit, m_text.size());
        if (size > room) m_cut = true;
        const size_t taken = std::min(size, room);
        if (latin1)
            AppendLatin1(data, taken, m_text);
        else
            m_text.append(data, taken);
        // A Latin-1 byte above 0x7F becomes two UTF-8 bytes, so the taken bytes can still overrun.
        // With limit 1024, 1000 bytes held and 30 bytes of é, room is 24, those 24 grow to 48
        // bytes, and the text is cut back to 1024 here.
        if (m_text.size() > m_limit) {
            m_text.resize(m_limit);
            m_cut = true;
        }
    }
    void AppendDecoded(std::string_view utf8) {
        if (!Active()) return;
        // A decoded reference is kept whole or not at all, so the bound never splits it.
        if (m_text.size() + utf8.size() > m_limit) {
            m_cut = true;
            return;
        }
        m_text += utf8;
    }
    // The text without surrounding blanks; a character cut in two at the bound is dropped.
    QByteArray Finish(bool* cut) {
        // Stops collection and ORs this text's cut into *cut, so one flag can gather the cuts of
        // several texts.
        m_depth = 0;
        *cut = *cut || m_cut;
        size_t end = m_text.size();
        // Only a cut can leave a split character at the end. The loop steps back over continuation
        // bytes to the lead byte, then drops the lead and its continuations when fewer bytes than
        // its length remain. For a text ending E2 82, the lead E2 needs 3 bytes but only 2 are
        // left, so both are dropped.
        if (m_cut) {
            size_t lead = end;
            while (lead > 0 && (static_cast<unsigned char>(m_text[lead - 1]) & 0xC0) == 0x80)
                --lead;
            if (lead > 0 && static_cast<unsigned char>(m_text[lead - 1]) >= 0xC0) {
                const auto first = static_cast<unsigned char>(m_text[lead - 1]);
                const size_t length = first >= 0xF0 ? 4 : first >= 0xE0 ? 3 : 2;
                if (end - (lead - 1) < length) end = lead - 1;
            }
        }
        size_t begin = 0;
        while (begin < end && IsXmlBlank(m_text[begin])) ++begin;
        while (end > begin && IsXmlBlank(m_text[end - 1])) --end;
        return QByteArray(m_text.data() + begin, qsizetype(end - begin));
    }

private:
    std::string m_text;
    size_t m_limit = 0;
    size_t m_depth = 0;  // the depth of the element whose text this is; 0: not collecting
    bool m_cut = false;
};

// The attributes the guide reads, from one start tag.
struct TagAttributes {
    std::string id;
    std::string channel;
    std::string start;
    std::string stop;
    std::string system;  // of an <episode-num>
};

// Maps the elements of an XMLTV document to channels and programmes for the sink.
class CXmltvMapping final : public IXmlScanHandler {
public:
    explicit CXmltvMapping(IXmltvSink& sink) : m_sink(sink) {}

    // Remembers the name and line for ElementOpened's fault text and records. Clears the previous
    // tag's attributes so an absent attribute reads as empty. Only channel, programme and
    // episode-num ask for their attributes.
    bool StartTag(std::string_view name, size_t depth, qint64 line) override {
        m_kind = Classify(name, depth);
        m_name = name;
        m_line = line;
        for (std::string* value : {&m_attributes.id, &m_attributes.channel, &m_attributes.start,
                                   &m_attributes.stop, &m_attributes.system})
            value->clear();
        return m_kind == Element::Channel || m_kind == Element::Programme ||
               m_kind == Element::EpisodeNum;
    }

    // Gives a target only to the attributes the current kind needs; the scanner decodes their
    // values straight into m_attributes.
    std::string* AttributeTarget(std::string_view name) override {
        if (m_kind == Element::Channel && name == "id") return &m_attributes.id;
        if (m_kind == Element::EpisodeNum && name == "system") return &m_attributes.system;
        if (m_kind != Element::Programme) return nullptr;
        if (name == "channel") return &m_attributes.channel;
        if (name == "start") return &m_attributes.start;
        if (name == "stop") return &m_attributes.stop;
        return nullptr;
    }

    void ElementOpened() override {
        // The first element opened is the root. Any root other than <tv> ends the scan with a
        // fault on its line.
        if (m_kinds.empty() && m_kind != Element::Tv) {
            throw XmlFault{m_line,
                           QStringLiteral("not an XMLTV guide: the root element is <%1>, not <tv>")
                               .arg(QString::fromStdString(m_name))};
        }
        m_kinds.push_back(m_kind);
        // Equals the scanner's depth for this element. The collector keeps it so ElementClosed can
        // tell its own element from a nested one.
        const size_t depth = m_kinds.size();
        switch (m_kind) {
            case Element::Channel:
                m_channel = XmltvChannel();
                m_channel.id = QByteArray::fromStdString(m_attributes.id);
                m_channel.line = m_line;
                break;
            case Element::Programme:
                m_programme = XmltvProgramme();
                m_programme.channel = QByteArray::fromStdString(m_attributes.channel);
                m_programme.start = QByteArray::fromStdString(m_attributes.start);
                m_programme.stop = QByteArray::fromStdString(m_attributes.stop);
                m_programme.line = m_line;
                m_haveTitle = false;
                m_haveDescription = false;
                m_haveSubTitle = false;
                m_onscreenEpisode = false;
                break;
            case Element::DisplayName:
                // Names beyond kMaxDisplayNames start no collection, so their text is dropped.
                if (int(m_channel.displayNames.size()) < kMaxDisplayNames)
                    m_text.Begin(size_t(kMaxDisplayNameBytes), depth);
                break;
            case Element::Title:
                // Only the first title, desc and sub-title are collected; later ones find their
                // flag set.
                if (!m_haveTitle) m_text.Begin(size_t(kMaxTitleBytes), depth);
                break;
            case Element::Desc:
                if (!m_haveDescription) m_text.Begin(size_t(kMaxDescriptionBytes), depth);
                break;
            case Element::SubTitle:
                if (!m_haveSubTitle) m_text.Begin(size_t(kMaxTitleBytes), depth);
                break;
            case Element::EpisodeNum:
                // Copied now because any nested start tag clears m_attributes before this element
                // closes.
                m_episodeSystem = m_attributes.system;
                // Once an onscreen number has been taken, no later episode-num is collected.
                if (!m_onscreenEpisode) m_text.Begin(size_t(kMaxDisplayNameBytes), depth);
                break;
            default:
                break;
        }
    }

    void ElementClosed() override {
        const Element kind = m_kinds.back();
        // True only when the collector runs for this very element: its depth equals the stack size
        // before the pop. In <title>a<b>c</b>d</title>, closing <b> at depth 4 leaves the title's
        // collection at depth 3 running.
        const bool ownText = m_text.Active() && m_text.Depth() == m_kinds.size();
        m_kinds.pop_back();
        // Receives the cuts of display names and episodes, which are not recorded. Cuts of title,
        // desc and sub-title go into m_programme.cut instead.
        bool cut = false;
        switch (kind) {
            case Element::DisplayName:
                if (ownText) m_channel.displayNames.push_back(m_text.Finish(&cut));
                break;
            case Element::Title:
                if (ownText) {
                    m_programme.title = m_text.Finish(&m_programme.cut);
                    m_haveTitle = true;
                }
                break;
            case Element::Desc:
                if (ownText) {
                    m_programme.description = m_text.Finish(&m_programme.cut);
                    m_haveDescription = true;
                }
                break;
            case Element::SubTitle:
                if (ownText) {
                    m_programme.subTitle = m_text.Finish(&m_programme.cut);
                    m_haveSubTitle = true;
                }
                break;
            case Element::EpisodeNum:
                if (ownText) TakeEpisode(m_text.Finish(&cut));
                break;
            case Element::Channel:
                // A channel or programme reaches the sink only when it closes, with all its
                // children read.
                m_sink.Channel(m_channel);
                break;
            case Element::Programme:
                m_sink.Programme(m_programme);
                break;
            default:
                break;
        }
    }

    void Characters(std::string_view text, bool latin1) override {
        if (m_text.Active()) m_text.Append(text, latin1);
    }

    // AppendDecoded checks itself whether a text is being collected.
    void Decoded(std::string_view utf8) override { m_text.AppendDecoded(utf8); }

    bool Continue(qint64 bytesRead) override { return m_sink.Continue(bytesRead); }

    void EndDocument(bool sawRoot, qint64 line) override {
        // A root other than <tv> has already thrown in ElementOpened. This handles a document that
        // ends with no root at all.
        if (!sawRoot) throw XmlFault{line, QStringLiteral("no <tv> element: not an XMLTV guide")};
    }

private:
    // The way a guide writes it on screen wins; the xmltv_ns count serves otherwise.
    void TakeEpisode(const QByteArray& text) {
        // An empty onscreen text is ignored. An xmltv_ns number fills only an empty episode, so an
        // onscreen one wins whichever comes first. Other systems are ignored.
        if (m_episodeSystem == "onscreen" && !text.isEmpty()) {
            m_programme.episode = text;
            m_onscreenEpisode = true;
        } else if (m_episodeSystem == "xmltv_ns" && m_programme.episode.isEmpty()) {
            m_programme.episode = EpisodeFromXmltvNs(text);
        }
    }

    Element Classify(std::string_view name, size_t depth) const {
        // Depth 1 is the root. Deeper down, the kind depends on the parent, so <title> counts only
        // directly under <programme>, and <programme> only directly under <tv>.
        if (depth == 1) return name == "tv" ? Element::Tv : Element::Other;
        const Element parent = m_kinds.empty() ? Element::Other : m_kinds.back();
        if (parent == Element::Tv) {
            if (name == "channel") return Element::Channel;
            if (name == "programme") return Element::Programme;
        } else if (parent == Element::Channel) {
            if (name == "display-name") return Element::DisplayName;
        } else if (parent == Element::Programme) {
            if (name == "title") return Element::Title;
            if (name == "desc") return Element::Desc;
            if (name == "sub-title") return Element::SubTitle;
            if (name == "episode-num") return Element::EpisodeNum;
        }
        return Element::Other;
    }

    IXmltvSink& m_sink;
    std::vector<Element> m_kinds;     // of the open elements
    Element m_kind = Element::Other;  // of the start tag being read
    std::string m_name;
    qint64 m_line = 0;
    TagAttributes m_attributes;
    CTextCollector m_text;
    XmltvChannel m_channel;
    XmltvProgramme m_programme;
    bool m_haveTitle = false;
    bool m_haveDescription = false;
    bool m_haveSubTitle = false;
    bool m_onscreenEpisode = false;  // the episode was written as shown on screen
    std::string m_episodeSystem;
};

}  // namespace

XmltvReadResult ReadXmltv(IGuideByteSource& source, IXmltvSink& sink) {
    XmltvReadResult result;
    CXmltvMapping mapping(sink);
    try {
        ScanXml(source, mapping);
    } catch (const XmlFault& fault) {
        result.sourceFailed = fault.source;
        // A source fault has no document line: errorLine stays 0 and sourceFailed marks it
        // instead.
        result.errorLine = fault.source ? 0 : fault.line;
        result.error = fault.text;
    } catch (const XmlCancelled&) {
        // A cancelled read leaves error empty. Exceptions other than these two pass on to the
        // caller.
        result.cancelled = true;
    }
    return result;
}
