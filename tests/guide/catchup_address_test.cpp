/*
 * These tests cover the catch-up archive address built from a station's address and a programme's
 * start, stop and the current time. For each kind, the address is fetched from a local test
 * server. The path and query the server receives are compared with one written out here from the
 * times. Other tests check that braces naming nothing stay as written, and which programmes Covers
 * accepts. They also check that For gives an empty address exactly when Covers refuses.
 */
#include <gtest/gtest.h>

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTimer>

#include "guide/catchup_address.h"
#include "guide_test_data.h"
#include "support/http_test_server.h"

// The archive address of each catch-up kind, asked of a server on 127.0.0.1 that records what
// it receives. The expected request is written out here from the programme's times, not by
// the code under test.
namespace {

// Fetches the address and answers the path and query the server received.
QString Received(CHttpTestServer& server, const QString& address) {
    // Waits for the reply or for 10 seconds, whichever comes first. It then answers the last path
    // the server recorded. With none recorded, QList::value gives an empty string, so the
    // comparison fails instead of crashing.
    QNetworkAccessManager network;
    QNetworkReply* reply = network.get(QNetworkRequest(QUrl(address)));
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // Without this timer, a server that never answers would hang the test forever.
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    loop.exec();
    reply->deleteLater();
    return server.Paths().value(server.Paths().size() - 1);
}

// Formats in the machine's local zone, so the expected calendar parts match whatever zone the test
// runs in.
QString Local(const QDateTime& time, const char* format) {
    return time.toLocalTime().toString(QString::fromLatin1(format));
}

struct KindCase {
    const char* what;
    QString station;  // the path of the station's own address
    CatchupAttributes catchup;
    QString expected;  // the path and query the server must receive
};

TEST(CatchupAddress, EachKindAsksTheServerForTheProgrammesArchive) {
    CHttpTestServer server;
    ASSERT_TRUE(server.Start());
    server.Answer(CHttpTestServer::kAnyPath, 200, "archive");
    const QString host = server.Url();
    const QDateTime start = Utc("2026-12-10T20:00:00");
    const QDateTime stop = Utc("2026-12-10T20:45:30");
    const QDateTime now = Utc("2026-12-11T08:00:00");
    // Worked numbers: stop minus start is 45 min 30 s, which is 2730 s, the "len" and "-2730"
    // expected below. Start to now is 12 h, so offset is 43200 and offsetMinutes is 720.
    const QString s = QString::number(start.toSecsSinceEpoch());
    const QString e = QString::number(stop.toSecsSinceEpoch());
    const QString n = QString::number(now.toSecsSinceEpoch());
    const QString offset = QString::number(start.secsTo(now));
    const QString offsetMinutes = QString::number(start.secsTo(now) / 60);

    // The third attribute is the archive's days. Every programme here ended about 11 hours before
    // now, inside 3 days. {duration:60} and the xc path turn 2730 s, which is 45.5 minutes, into
    // 46.
    const std::vector<KindCase> cases = {
        {"default: the epoch placeholders",
         "/live/1.m3u8",
         {"default", host + "/arc/1.m3u8?from={utc}&to={utcend}&at={lutc}&len={duration}", 3},
         "/arc/1.m3u8?from=" + s + "&to=" + e + "&at=" + n + "&len=2730"},
        {"default: the dollar forms, offsets and units",
         "/live/1.m3u8",
         {"default",
          host + "/arc?b=${start}&e=${end}&t=${timestamp}&o=${offset}&om={offset:60}"
                 "&m={duration:60}&s={start}&x={end}&now=${now}",
          3},
         "/arc?b=" + s + "&e=" + e + "&t=" + n + "&o=" + offset + "&om=" + offsetMinutes +
             "&m=46&s=" + s + "&x=" + e + "&now=" + n},
        {"default: the start's calendar parts in local time",
         "/live/1.m3u8",
         {"default", host + "/rec/{Y}/{m}/{d}/{H}-{M}-{S}.ts", 3},
         "/rec/" + Local(start, "yyyy/MM/dd/HH-mm-ss") + ".ts"},
        {"default: written times, with ':' or '-'",
         "/live/1.m3u8",
         {"default", host + "/w?a={utc:YmdHMS}&b={utcend-Y-m-d}&c=${start:H.M}", 3},
         "/w?a=" + Local(start, "yyyyMMddHHmmss") + "&b=" + Local(stop, "yyyy-MM-dd") +
             "&c=" + Local(start, "HH.mm")},
        {"append: the template goes after the station's address",
         "/live/1.m3u8",
         {"append", "?utc={utc}&lutc={lutc}", 3},
         "/live/1.m3u8?utc=" + s + "&lutc=" + n},
        {"shift: utc and lutc join a query",
         "/live/1.m3u8?token=abc",
         {"shift", "", 3},
         "/live/1.m3u8?token=abc&utc=" + s + "&lutc=" + n},
        {"shift: or start one",
         "/live/2.ts",
         {"shift", "", 3},
         "/live/2.ts?utc=" + s + "&lutc=" + n},
        {"flussonic: an HLS list",
         "/ch1/index.m3u8?token=abc",
         {"flussonic", "", 3},
         "/ch1/index-" + s + "-2730.m3u8?token=abc"},
        {"fs: another HLS list name",
         "/ch/2/mono.m3u8",
         {"fs", "", 3},
         "/ch/2/mono-" + s + "-2730.m3u8"},
        {"flussonic: MPEG-TS",
         "/ch1/mpegts?token=abc",
         {"flussonic", "", 3},
         "/ch1/timeshift_abs-" + s + ".ts?token=abc"},
        {"xc: a live address",
         "/live/user/pass/1234.ts",
         {"xc", "", 3},
         "/timeshift/user/pass/46/" + Local(start, "yyyy-MM-dd:HH-mm") + "/1234.ts"},
        {"xc: without live/ nor an extension",
         "/user/pass/77",
         {"xc", "", 3},
         "/timeshift/user/pass/46/" + Local(start, "yyyy-MM-dd:HH-mm") + "/77.ts"},
        {"no mode: a relative template is appended",
         "/live/1.m3u8",
         {"", "?start={utc}", 3},
         "/live/1.m3u8?start=" + s},
    };
    // Covers must hold before For is asked, since For gives an empty address for an uncovered
    // programme. The address must start with the test server's URL, so that the request actually
    // reaches it.
    for (const KindCase& c : cases) {
        SCOPED_TRACE(c.what);
        const CCatchupAddress archive(host + c.station, c.catchup);
        ASSERT_TRUE(archive.Covers(start, stop, now));
        const QString address = archive.For(start, stop, now);
        ASSERT_TRUE(address.startsWith(host)) << address.toStdString();
        EXPECT_EQ(Received(server, address), c.expected) << address.toStdString();
    }
}

// The unknown names and the unclosed brace at the end are copied unchanged. Nothing is fetched
// here; only the string is compared.
TEST(CatchupAddress, BracesThatNameNothingStayAsWritten) {
    const QDateTime start = Utc("2026-12-10T20:00:00");
    const CCatchupAddress archive("http://tv.example/1.ts",
                                  {"append", "?a={other}&b=${nothing}&d={", 3});
    EXPECT_EQ(archive.For(start, start.addSecs(60), start.addSecs(3600)),
              "http://tv.example/1.ts?a={other}&b=${nothing}&d={");
}

struct WindowCase {
    const char* what;
    QString station;
    CatchupAttributes catchup;
    qint64 startHoursAgo;
    qint64 lengthMinutes;
    bool covered;
};

// With 3 days kept, a programme that began 73 hours ago (ending exactly 72 hours ago) is refused,
// while one that began 71 hours ago is accepted. A days value of 0 acts as one day: 23 hours ago
// passes, 25 hours ago does not. "Still on" ends 30 minutes after now.
TEST(CatchupAddress, OnlyEndedProgrammesWithinTheArchivesDaysAreCovered) {
    const QDateTime now = Utc("2026-12-11T08:00:00");
    const QString live = "http://tv.example/live/1.m3u8";
    const std::vector<WindowCase> cases = {
        {"ended yesterday, 3 days kept", live, {"shift", "", 3}, 20, 60, true},
        {"began 71 hours ago", live, {"shift", "", 3}, 71, 60, true},
        {"began 73 hours ago", live, {"shift", "", 3}, 73, 60, false},
        {"still on", live, {"shift", "", 3}, 1, 90, false},
        {"not begun", live, {"shift", "", 3}, -1, 30, false},
        {"no days given: one day", live, {"shift", "", 0}, 23, 60, true},
        {"no days given: not two", live, {"shift", "", 0}, 25, 60, false},
        {"no archive announced", live, {}, 2, 60, false},
        {"an unknown mode", live, {"vod", "http://x/{utc}", 3}, 2, 60, false},
        {"default without a template", live, {"default", "", 3}, 2, 60, false},
        {"append without a template", live, {"append", "", 3}, 2, 60, false},
        {"flussonic from an address it cannot read",
         "http://tv.example/live.mp4",
         {"flussonic", "", 3},
         2,
         60,
         false},
        {"xc from an address it cannot read",
         "http://tv.example/1.ts",
         {"xc", "", 3},
         2,
         60,
         false},
    };
    for (const WindowCase& c : cases) {
        SCOPED_TRACE(c.what);
        const CCatchupAddress archive(c.station, c.catchup);
        // A negative hour count puts the start after now, which is the "not begun" case.
        const QDateTime start = now.addSecs(-c.startHoursAgo * 3600);
        const QDateTime stop = start.addSecs(c.lengthMinutes * 60);
        EXPECT_EQ(archive.Covers(start, stop, now), c.covered);
        EXPECT_EQ(archive.For(start, stop, now).isEmpty(), !c.covered);
    }
}

}  // namespace
