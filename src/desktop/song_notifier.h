#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QTimer>

#include <functional>

class CMediaControlTarget;

// Tells the desktop (org.freedesktop.Notifications) when the song changes, while the player's
// window is not the active one and the user wants it: the song as the summary, its artist and
// the station as the body. A play the desktop asked for that failed later is told the same
// way. Each notice replaces the one before, so they do not pile up. Without a notification
// server nothing happens.
class CSongNotifier : public QObject {
    Q_OBJECT

public:
    // target must outlive the notifier; wanted says whether the user wants notices now.
    CSongNotifier(CMediaControlTarget& target, const QDBusConnection& bus,
                  std::function<bool()> wanted, QObject* parent = nullptr);

    // A play asked for from the desktop failed after its answer: `text` says which and why.
    void NoticeFailure(const QString& text);

private:
    // The user wants notices, and the window, where the status line tells all, is not active.
    bool Wanted() const;
    void Check();
    void Notify(const QString& summary, const QString& body);

    CMediaControlTarget& m_target;
    QDBusConnection m_bus;
    std::function<bool()> m_wanted;
    QTimer m_poll;
    QString m_song;     // the station and song last seen, so that a change is a new song
    uint m_lastId = 0;  // the server's id of the last notice, which the next one replaces
};
