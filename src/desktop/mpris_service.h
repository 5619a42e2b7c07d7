#pragma once

#include <QDBusConnection>
#include <QDBusContext>
#include <QObject>
#include <QTimer>
#include <QVariantMap>

class CMediaControlTarget;
class CMprisPlayerAdaptor;

// The player's media control on the session bus (MPRIS 2): the desktop's sound menu and the
// keyboard's media keys reach the window's own play paths through it. It compares the
// player's state with what it last announced every 200 ms and announces the changes.
class CMprisService : public QObject, public QDBusContext {
    Q_OBJECT

public:
    CMprisService(CMediaControlTarget& target, const QDBusConnection& bus);
    ~CMprisService() override;

    // Takes the bus name; a second instance gets a name of its own. False, quietly, when
    // there is no bus or the name cannot be had: the program runs without it.
    bool Register();
    const QString& ServiceName() const { return m_strServiceName; }

private:
    void AnnounceChanges();

    QDBusConnection m_bus;
    CMprisPlayerAdaptor* m_pPlayer;
    QTimer m_poll;
    QVariantMap m_announced;
    QString m_strServiceName;
};
