#pragma once

#include <QString>

#include <cstdint>

// Connection flags, with the values the Windows connection query reports.
inline constexpr std::uint32_t kConnectionModem = 0x01;
inline constexpr std::uint32_t kConnectionLan = 0x02;
inline constexpr std::uint32_t kConnectionProxy = 0x04;
inline constexpr std::uint32_t kConnectionOffline = 0x20;
inline constexpr std::uint32_t kConnectionConfigured = 0x40;

// Whether the machine has a connection, read from the kernel's routing tables: a default route
// (IPv4 or IPv6) through an interface that is up counts as a LAN connection.
class CConnectivity {
public:
    // The folders to read; other roots serve tests.
    explicit CConnectivity(QString procNetDir = QStringLiteral("/proc/net"),
                           QString sysClassNetDir = QStringLiteral("/sys/class/net"));

    // True with the flags when connected; false (flags 0) when there is no default route
    // through a working interface, or the tables cannot be read.
    bool GetConnectedState(std::uint32_t* flags) const;

private:
    bool IsInterfaceUp(const QString& name) const;
    bool HasIpv4DefaultRoute() const;
    bool HasIpv6DefaultRoute() const;

    QString m_procNetDir;
    QString m_sysClassNetDir;
};
