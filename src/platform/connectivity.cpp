/*
 * Decides whether the machine is online by reading the kernel's routing tables under the proc
 * folder and interface state under the sys folder. GetConnectedState tries the IPv4 table, then
 * the IPv6 one. Each accepts a default route that is up, is not a reject route, and runs through
 * an interface IsInterfaceUp passes. A file that cannot be opened reads as empty, so no route is
 * found in it.
 */
#include "platform/connectivity.h"

#include <QFile>
#include <QList>

#include <utility>

namespace {

constexpr unsigned kRouteUp = 0x0001;            // RTF_UP
constexpr unsigned kRouteReject = 0x0200;        // RTF_REJECT: an "unreachable" route
constexpr unsigned kInterfaceUp = 0x0001;        // IFF_UP
constexpr unsigned kInterfaceLoopback = 0x0008;  // IFF_LOOPBACK

QList<QByteArray> ReadLines(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.readAll().split('\n');
}

QByteArray ReadTrimmed(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll().trimmed() : QByteArray();
}

QList<QByteArray> Fields(const QByteArray& line) {
    // simplified collapses the runs of spaces and tabs that align the table's columns, so split('
    // ') yields one field per column.
    return line.simplified().split(' ');
}

}  // namespace

CConnectivity::CConnectivity(QString procNetDir, QString sysClassNetDir)
    : m_procNetDir(std::move(procNetDir)), m_sysClassNetDir(std::move(sysClassNetDir)) {}

bool CConnectivity::GetConnectedState(std::uint32_t* flags) const {
    const bool connected = HasIpv4DefaultRoute() || HasIpv6DefaultRoute();
    if (flags) *flags = connected ? kConnectionLan : 0;
    return connected;
}

bool CConnectivity::IsInterfaceUp(const QString& name) const {
    // Names like "a/b", "." or "../x" would make the path leave the interface folder.
    if (name.isEmpty() || name.contains('/') || name.startsWith('.')) return false;
    const QString dir = m_sysClassNetDir + '/' + name;
    bool ok = false;
    const unsigned interfaceFlags = ReadTrimmed(dir + "/flags").toUInt(&ok, 16);
    // A loopback interface never counts, even when it is up.
    if (!ok || !(interfaceFlags & kInterfaceUp) || (interfaceFlags & kInterfaceLoopback)) {
        return false;
    }
    // "unknown" is what tunnels and point-to-point links report while they work.
    const QByteArray state = ReadTrimmed(dir + "/operstate");
    return state == "up" || state == "unknown" || state == "dormant";
}

bool CConnectivity::HasIpv4DefaultRoute() const {
    // Iface Destination Gateway Flags RefCnt Use Metric Mask MTU Window IRTT, numbers in hex.
    const QList<QByteArray> lines = ReadLines(m_procNetDir + "/route");
    // Starts at 1 to skip the column header line that this table begins with.
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QList<QByteArray> fields = Fields(lines[i]);
        if (fields.size() < 8) continue;
        bool flagsOk = false;
        bool destinationOk = false;
        bool maskOk = false;
        const unsigned routeFlags = fields[3].toUInt(&flagsOk, 16);
        const unsigned destination = fields[1].toUInt(&destinationOk, 16);
        const unsigned mask = fields[7].toUInt(&maskOk, 16);
        // Destination 0 with mask 0 is the default route. A line that does not parse is skipped
        // rather than failing the whole table.
        if (!flagsOk || !destinationOk || !maskOk || destination != 0 || mask != 0) continue;
        if ((routeFlags & kRouteUp) && !(routeFlags & kRouteReject) &&
            IsInterfaceUp(QString::fromUtf8(fields[0]))) {
            return true;
        }
    }
    return false;
}

bool CConnectivity::HasIpv6DefaultRoute() const {
    // dest prefix src prefix next-hop metric refcnt use flags iface, numbers in hex.
    for (const QByteArray& line : ReadLines(m_procNetDir + "/ipv6_route")) {
        const QList<QByteArray> fields = Fields(line);
        if (fields.size() < 10) continue;
        // 32 zero hex digits with prefix length 00 name the default route ::/0. This table has no
        // header line, so every line is checked.
        if (fields[0] != QByteArray(32, '0') || fields[1] != "00") continue;
        bool ok = false;
        const unsigned routeFlags = fields[8].toUInt(&ok, 16);
        if (ok && (routeFlags & kRouteUp) && !(routeFlags & kRouteReject) &&
            IsInterfaceUp(QString::fromUtf8(fields[9]))) {
            return true;
        }
    }
    return false;
}
