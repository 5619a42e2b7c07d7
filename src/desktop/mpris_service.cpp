/*
 * Puts the player on the session bus at the MPRIS object path with two adaptors, player and root.
 * Both are children of the service, so registerObject with ExportAdaptors exports them. Register
 * must run first: it claims a bus name, and only then does it start the poll timer. Each timeout,
 * AnnounceChanges compares the player adaptor's changing properties with the last announced
 * snapshot and sends a PropertiesChanged signal that holds only the differences. The destructor
 * undoes the registration only when a name was taken.
 */
#include "desktop/mpris_service.h"

#include <QCoreApplication>
#include <QDBusConnectionInterface>
#include <QDBusMessage>

#include "desktop/desktop_texts.h"
#include "desktop/mpris_player_adaptor.h"
#include "desktop/mpris_root_adaptor.h"

CMprisService::CMprisService(CMediaControlTarget& target, const QDBusConnection& bus)
    : m_bus(bus), m_pPlayer(new CMprisPlayerAdaptor(target, this, *this)) {
    // The root adaptor is not kept in a field: as a child of this QObject it is deleted with the
    // service.
    new CMprisRootAdaptor(target, this);
    m_poll.setInterval(kMprisPollMs);
    connect(&m_poll, &QTimer::timeout, this, &CMprisService::AnnounceChanges);
}

CMprisService::~CMprisService() {
    // An empty name means Register never succeeded, and a failed Register has already removed its
    // object.
    if (m_strServiceName.isEmpty()) return;
    m_bus.unregisterObject(QLatin1String(kMprisObjectPath));
    m_bus.unregisterService(m_strServiceName);
}

bool CMprisService::Register() {
    if (!m_bus.isConnected()) return false;
    if (!m_bus.registerObject(QLatin1String(kMprisObjectPath), this,
                              QDBusConnection::ExportAdaptors)) {
        return false;
    }
    // MPRIS's rule for a second instance: the name with ".instance<pid>".
    const QString first = QLatin1String(kMprisService);
    const QStringList names{
        first, first + QStringLiteral(".instance%1").arg(QCoreApplication::applicationPid())};
    // The plain name is tried first. With pid 4321, for example, the fallback is the plain name
    // followed by ".instance4321".
    for (const QString& name : names) {
        if (m_bus.registerService(name)) {
            m_strServiceName = name;
            // The snapshot taken at registration becomes the baseline, so the first poll announces
            // only what changed after it.
            m_announced = m_pPlayer->ChangingProperties();
            m_poll.start();
            return true;
        }
    }
    // Neither name could be had, so the object path is released and a failed Register leaves
    // nothing on the bus.
    m_bus.unregisterObject(QLatin1String(kMprisObjectPath));
    return false;
}

void CMprisService::AnnounceChanges() {
    const QVariantMap now = m_pPlayer->ChangingProperties();
    QVariantMap changed;
    for (auto it = now.constBegin(); it != now.constEnd(); ++it) {
        // A key missing from the last snapshot reads as an invalid QVariant and therefore counts
        // as changed. Keys that disappear from the new map are never reported.
        if (m_announced.value(it.key()) != it.value()) changed.insert(it.key(), it.value());
    }
    if (changed.isEmpty()) return;
    m_announced = now;
    QDBusMessage signal = QDBusMessage::createSignal(QLatin1String(kMprisObjectPath),
                                                     QLatin1String(kPropertiesInterface),
                                                     QLatin1String(kPropertiesChanged));
    // The PropertiesChanged arguments are the interface name, the changed map, and an empty list
    // of invalidated properties.
    signal << QLatin1String(kMprisPlayerInterface) << changed << QStringList();
    m_bus.send(signal);
}
