/*
 * Checks CConnectivity's decision against fake route tables and per-interface state files written
 * under a temporary directory, whose proc and sys roots are passed to the constructor. Each case
 * pairs an IPv4 route body, an IPv6 route table and the interfaces that exist with the expected
 * answer. A null table means the file is absent, while an empty string still writes the file (the
 * IPv4 one holding only its header). The cases show that a default route, IPv4 or IPv6, counts
 * only when its interface exists and is working. A local subnet, a link-local route, a garbled
 * table or no tables at all count as no connection.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "platform/connectivity.h"

namespace {

// Contents of one interface's flags and operstate files; each gets a trailing newline when
// written.
struct Interface {
    const char* name;
    const char* flags;
    const char* operstate;
};

struct ConnectivityCase {
    const char* what;
    const char* route;      // /proc/net/route body after its header line
    const char* ipv6Route;  // /proc/net/ipv6_route
    std::vector<Interface> interfaces;
    bool connected;
};

constexpr char kRouteHeader[] =
    "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT\n";
// The "route not up" row below differs from this one only in its flags column, and the tunnel row
// has no gateway yet still connects, so a zero gateway alone does not rule out a connection.
constexpr char kIpv4Default[] = "eth0\t00000000\t010200C0\t0003\t0\t0\t0\t00000000\t0\t0\t0\n";
constexpr char kIpv4Subnet[] = "eth0\t000200C0\t00000000\t0001\t0\t0\t0\t00FFFFFF\t0\t0\t0\n";
constexpr char kIpv6Default[] =
    "00000000000000000000000000000000 00 00000000000000000000000000000000 00 "
    "fd000000000000000000000000000001 00000400 00000002 00000000 00000003     eth0\n";
constexpr char kIpv6Unreachable[] =
    "00000000000000000000000000000000 00 00000000000000000000000000000000 00 "
    "00000000000000000000000000000000 ffffffff 00000001 00000000 00200200       lo\n";
constexpr char kIpv6Link[] =
    "fe800000000000000000000000000000 40 00000000000000000000000000000000 00 "
    "00000000000000000000000000000000 00000100 00000002 00000000 00000001     eth0\n";

const Interface kEthUp{"eth0", "0x1003", "up"};
const Interface kEthDown{"eth0", "0x1002", "down"};
// Same flags as kEthUp, with only operstate differing, so the flags file alone cannot decide the
// answer.
const Interface kEthNoCarrier{"eth0", "0x1003", "down"};
const Interface kLoopback{"lo", "0x9", "unknown"};

TEST(Connectivity, ADefaultRouteThroughAWorkingInterfaceIsALanConnection) {
    const std::vector<ConnectivityCase> cases = {
        {"IPv4 default route", kIpv4Default, "", {kEthUp, kLoopback}, true},
        {"only a local subnet", kIpv4Subnet, kIpv6Link, {kEthUp, kLoopback}, false},
        {"interface down", kIpv4Default, "", {kEthDown}, false},
        {"cable unplugged", kIpv4Default, "", {kEthNoCarrier}, false},
        {"interface gone", kIpv4Default, "", {}, false},
        {"IPv6 only", "", kIpv6Default, {kEthUp, kLoopback}, true},
        {"IPv6 unreachable default on lo", "", kIpv6Unreachable, {kEthUp, kLoopback}, false},
        {"tunnel in state unknown",
         "tun0\t00000000\t00000000\t0001\t0\t0\t0\t00000000\t0\t0\t0\n",
         "",
         {{"tun0", "0x1091", "unknown"}},
         true},
        {"route not up",
         "eth0\t00000000\t010200C0\t0002\t0\t0\t0\t00000000\t0\t0\t0\n",
         "",
         {kEthUp},
         false},
        {"garbled table", "eth0\tzz\t\t\n", "short line\n", {kEthUp}, false},
        {"no tables at all", nullptr, nullptr, {kEthUp}, false},
    };
    for (const ConnectivityCase& c : cases) {
        // A fresh directory per case keeps files from an earlier case out of the next one.
        QTemporaryDir dir;
        QDir(dir.path()).mkpath("proc");
        auto write = [](const QString& path, const QByteArray& text) {
            QFile file(path);
            // ASSERT inside the lambda only leaves the lambda, so a failed open records a failure
            // but the case still runs.
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(text);
        };
        if (c.route) write(dir.path() + "/proc/route", QByteArray(kRouteHeader) + c.route);
        if (c.ipv6Route) write(dir.path() + "/proc/ipv6_route", c.ipv6Route);
        for (const Interface& itf : c.interfaces) {
            const QString base = dir.path() + "/sys/" + itf.name;
            QDir().mkpath(base);
            write(base + "/flags", QByteArray(itf.flags) + '\n');
            write(base + "/operstate", QByteArray(itf.operstate) + '\n');
        }
        // Starts non-zero so the check proves GetConnectedState clears the flags to 0 when not
        // connected, rather than leaving them untouched.
        std::uint32_t flags = 0xFFFF;
        const bool connected =
            CConnectivity(dir.path() + "/proc", dir.path() + "/sys").GetConnectedState(&flags);
        EXPECT_EQ(connected, c.connected) << c.what;
        EXPECT_EQ(flags, c.connected ? kConnectionLan : 0u) << c.what;
    }
}

}  // namespace
