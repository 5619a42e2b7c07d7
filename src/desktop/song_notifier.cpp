/*
 * Polls the media target on a timer and, when a new song starts on a playing stream, sends a
 * desktop notification without waiting for the reply. Check builds a key from title, artist and
 * on-now text, and notifies only when that key changes and Wanted allows it. NoticeFailure sends
 * through the same Notify path. The id in each reply is kept so the next Notify passes it and the
 * server replaces the previous notice.
 */
#include "desktop/song_notifier.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>

#include "desktop/desktop_texts.h"
#include "desktop/media_control_target.h"

CSongNotifier::CSongNotifier(CMediaControlTarget& target, const QDBusConnection& bus,
                             std::function<bool()> wanted, QObject* parent)
    : QObject(parent), m_target(target), m_bus(bus), m_wanted(std::move(wanted)) {
    m_poll.setInterval(kSongNotifierPollMs);
    connect(&m_poll, &QTimer::timeout, this, &CSongNotifier::Check);
    // Without a connected bus the timer never starts, so Check never runs.
    if (m_bus.isConnected()) m_poll.start();
}

void CSongNotifier::Check() {
    const MediaStatus status = m_target.Status();
    // A song is what a playing stream says is on; a programme from the guide is not one.
    const bool song = status.state == MediaStatus::State::Playing && status.onNowFromStream &&
                      !status.onNow.isEmpty();
    // The key is the three texts joined by newlines. Anything that is not a song becomes the empty
    // string, so pausing and resuming the same song announces it again.
    const QString seen =
        song ? status.title + QLatin1Char('\n') + status.artist + QLatin1Char('\n') + status.onNow
             : QString();
    // The key is recorded before the Wanted test. A song that began while notices were unwanted is
    // therefore not announced later, when they become wanted.
    if (seen == m_song) return;
    m_song = seen;
    if (!song || !Wanted()) return;
    // With artist "A" and title "T" this gives "A — T"; without an artist it is just the title.
    const QString by = status.artist.isEmpty()
                           ? status.title
                           : status.artist + QStringLiteral(" \u2014 ") + status.title;
    Notify(status.onNow, by);
}

void CSongNotifier::NoticeFailure(const QString& text) {
    if (m_bus.isConnected() && Wanted()) Notify(QLatin1String(kMprisIdentity), text);
}

bool CSongNotifier::Wanted() const {
    return !m_target.Status().windowActive && m_wanted();
}

void CSongNotifier::Notify(const QString& summary, const QString& body) {
    QDBusMessage call = QDBusMessage::createMethodCall(
        QLatin1String(kNotificationsService), QLatin1String(kNotificationsPath),
        QLatin1String(kNotificationsInterface), QStringLiteral("Notify"));
    const QVariantMap hints{{QStringLiteral("desktop-entry"), QLatin1String(kMprisDesktopEntry)},
                            {QStringLiteral("transient"), true}};
    // Arguments follow the Notify signature: app name, id to replace (0 replaces nothing), icon,
    // summary, body, actions, hints, timeout.
    call << QLatin1String(kMprisIdentity) << m_lastId << QLatin1String(kMprisDesktopEntry)
         << summary << body << QStringList() << hints << kNotificationTimeoutMs;
    // Never waited for: a busy or missing server does not hold up the window.
    auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* w) {
        const QDBusPendingReply<uint> reply = *w;
        // An invalid reply leaves the old id in place. deleteLater is used because the watcher is
        // still emitting finished.
        if (reply.isValid()) m_lastId = reply.value();
        w->deleteLater();
    });
}
