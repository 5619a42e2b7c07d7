/*
 * Serves the MPRIS player interface by reading a fresh Status() from the target for every property
 * and passing every method on as a target command. Each command's MediaOutcome goes through
 * Answer, which maps a refusal's reason to an error name; Refuse sends that as the error reply
 * only when the current call came over D-Bus. TrackPath gives the identity of what plays. Metadata
 * and SetPosition share it, so a client's trackId can be checked against the current track.
 * ChangingProperties bundles the values that can change, by name, for announcing.
 */
#include "desktop/mpris_player_adaptor.h"

#include <QCryptographicHash>
#include <QDBusContext>
#include <QUrl>

#include <algorithm>
#include <iterator>

#include "desktop/desktop_texts.h"
#include "desktop/media_control_target.h"

namespace {

// An object path that names what plays: the station's code, else a short hash of the address
// (an address played outside the catalogue carries the address itself as its code).
QDBusObjectPath TrackPath(const MediaStatus& status) {
    // A code equal to the address marks a stream outside the catalogue, so it is hashed instead.
    // Both keys are hex-encoded because an object path element allows only letters, digits and
    // underscores: "ZT0001" becomes "5a5430303031", and a hashed address becomes 16 hex digits
    // from the first 8 bytes of SHA-1.
    const bool station = !status.stationSN.isEmpty() && status.stationSN != status.url;
    const QByteArray key =
        station ? status.stationSN.toUtf8()
                : QCryptographicHash::hash(status.url.toUtf8(), QCryptographicHash::Sha1).left(8);
    return QDBusObjectPath(QLatin1String(kTrackPathPrefix) + QString::fromLatin1(key.toHex()));
}

QString StatusText(const MediaStatus& status) {
    switch (status.state) {
        case MediaStatus::State::Playing:
            return QLatin1String(kStatusPlaying);
        case MediaStatus::State::Paused:
            return QLatin1String(kStatusPaused);
        case MediaStatus::State::Stopped:
            break;
    }
    return QLatin1String(kStatusStopped);
}

// Nothing but "no track" while stopped.
QVariantMap MetadataOf(const MediaStatus& status) {
    if (status.state == MediaStatus::State::Stopped) {
        return {{QLatin1String(kMetaTrackId),
                 QVariant::fromValue(QDBusObjectPath(QLatin1String(kNoTrack)))}};
    }
    // What is on is the title when the stream says; the station is then its album.
    QVariantMap metadata{{QLatin1String(kMetaTrackId), QVariant::fromValue(TrackPath(status))},
                         {QLatin1String(kMetaTitle),
                          status.onNow.isEmpty() ? status.title : status.onNow},
                         {QLatin1String(kMetaAlbum), status.title},
                         {QLatin1String(kMetaUrl), status.url}};
    // MPRIS gives xesam:artist as a list of strings, hence the one-element list.
    if (!status.artist.isEmpty())
        metadata.insert(QLatin1String(kMetaArtist), QStringList{status.artist});
    return metadata;
}

}  // namespace

CMprisPlayerAdaptor::CMprisPlayerAdaptor(CMediaControlTarget& target, QObject* service,
                                         const QDBusContext& call)
    : QDBusAbstractAdaptor(service), m_target(target), m_call(call) {}

QString CMprisPlayerAdaptor::PlaybackStatus() const {
    return StatusText(m_target.Status());
}

QVariantMap CMprisPlayerAdaptor::Metadata() const {
    return MetadataOf(m_target.Status());
}

double CMprisPlayerAdaptor::Volume() const {
    return m_target.Status().volume / 100.0;
}

void CMprisPlayerAdaptor::SetVolume(double volume) {
    // Clamps first, then scales and rounds: 0.456 becomes 46, 1.7 becomes 100, and -0.2 becomes 0.
    m_target.SetVolume(qRound(qBound(0.0, volume, 1.0) * 100));
}

bool CMprisPlayerAdaptor::CanPause() const {
    return m_target.Status().canPause;
}

bool CMprisPlayerAdaptor::CanSeek() const {
    return m_target.Status().canSeek;
}

qlonglong CMprisPlayerAdaptor::Position() const {
    const MediaStatus status = m_target.Status();
    // Without anything kept to seek in, the position is reported as 0.
    return status.canSeek ? status.positionUs : 0;
}

void CMprisPlayerAdaptor::Seek(qlonglong offset) {
    if (!m_target.Status().canSeek) return;
    m_target.SeekBy(offset);
    // Reads the position again after the move, so the signal carries where the target actually
    // landed after its clamping.
    Q_EMIT Seeked(Position());
}

// As MPRIS says: a position for another track, or before the start, is ignored.
void CMprisPlayerAdaptor::SetPosition(const QDBusObjectPath& trackId, qlonglong position) {
    const MediaStatus status = m_target.Status();
    // A trackId that no longer matches what plays is ignored, so a seek aimed at an earlier
    // station cannot move the current one.
    if (!status.canSeek || position < 0 || trackId.path() != TrackPath(status).path()) return;
    m_target.SeekTo(position);
    Q_EMIT Seeked(Position());
}

QVariantMap CMprisPlayerAdaptor::ChangingProperties() const {
    const MediaStatus status = m_target.Status();
    return {{QStringLiteral("PlaybackStatus"), StatusText(status)},
            {QStringLiteral("Metadata"), MetadataOf(status)},
            {QStringLiteral("Volume"), status.volume / 100.0},
            {QStringLiteral("CanPause"), status.canPause},
            {QStringLiteral("CanSeek"), status.canSeek}};
}

bool CMprisPlayerAdaptor::IsOpenableUri(const QString& uri) {
    // An absolute path is taken as it stands, without parsing it as a URL.
    if (uri.startsWith(QLatin1Char('/'))) return true;
    const QUrl url(uri, QUrl::StrictMode);
    if (!url.isValid()) return false;
    const QString scheme = url.scheme().toLower();
    const bool known = std::any_of(std::begin(kSupportedUriSchemes), std::end(kSupportedUriSchemes),
                                   [&](const char* name) { return scheme == QLatin1String(name); });
    if (!known) return false;
    // A file URL needs an absolute path, and the other schemes need a host, so "http:stream" is
    // refused.
    return scheme == QLatin1String("file") ? url.path().startsWith(QLatin1Char('/'))
                                           : !url.host().isEmpty();
}

void CMprisPlayerAdaptor::Play() {
    // Play while already playing does nothing and answers as carried out.
    if (m_target.Status().state != MediaStatus::State::Playing) Answer(m_target.Play());
}

void CMprisPlayerAdaptor::Pause() {
    // Every stream pauses: there is nothing to refuse.
    if (m_target.Status().state == MediaStatus::State::Playing) Answer(m_target.Pause());
}

void CMprisPlayerAdaptor::PlayPause() {
    // Anything but playing, paused or stopped, goes to Play.
    if (m_target.Status().state == MediaStatus::State::Playing)
        Pause();
    else
        Answer(m_target.Play());
}

void CMprisPlayerAdaptor::Stop() {
    Answer(m_target.Stop());
}

void CMprisPlayerAdaptor::OpenUri(const QString& uri) {
    if (!IsOpenableUri(uri)) {
        // The start of the address is enough to recognise it (a data: address may be huge).
        const QString shown =
            uri.size() > kUriShownInErrors ? uri.left(kUriShownInErrors) + "..." : uri;
        Refuse(kErrorNameUnsupportedUri, QString::fromLatin1(kErrorUnsupportedUri).arg(shown));
        return;
    }
    Answer(m_target.OpenUri(uri));
}

void CMprisPlayerAdaptor::Answer(const MediaOutcome& outcome) {
    // An empty outcome sends nothing here, so the call gets its ordinary reply.
    if (!outcome) return;
    const bool notReady = outcome->reason == MediaRefusal::Reason::NotReady;
    Refuse(notReady ? kErrorNameNotReady : kErrorNameFailed, outcome->text);
}

void CMprisPlayerAdaptor::Refuse(const char* name, const QString& text) {
    // A call made in-process rather than over the bus has no reply to send, so its refusal is
    // dropped.
    if (m_call.calledFromDBus())
        m_call.sendErrorReply(QLatin1String(kMprisErrorPrefix) + QLatin1String(name), text);
}
