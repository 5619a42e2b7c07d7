// The time-shift bar in the real window on a desktop: a live channel played from the Channels
// List is paused with the Pause button and played again, Left on the bar's slider goes further
// back, and Live returns to the broadcast. What the bar says is read as a screen reader reads it.
#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QRegularExpression>
#include <QThread>

#include <functional>
#include <optional>

#include "accessible_objects.h"
#include "support/catalogue_fixture.h"
#include "support/desktop_session.h"
#include "support/folder_server.h"
#include "test_media.h"

namespace {

// The Channels button of the main window; the transport bar's place at the window's foot, its
// Play/Pause button and the time-shift bar's Live button at its right end.
constexpr QPoint kChannelsButton{50, 227};
// The first row of the Channels List.
constexpr QPoint kFirstRow{60, 68};
constexpr int kTransportLeft = 105;
constexpr int kTransportHeight = 35;
constexpr QPoint kPauseInTransport{47, 15};
constexpr QPoint kLiveFromTransportEnd{-22, 17};

class TimeShiftDesktopTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_channel.WaitUntilReady()) << "ffmpeg could not make the channel";
        ASSERT_TRUE(m_server.Start(test_media::Dir()));
        catalogue.FillSample();
        // The first station of the list, sorted by name.
        catalogue.Execute(QStringLiteral("UPDATE Station SET StreamURL = '%1', StationName = "
                                         "'0 Live TV' WHERE StationSN = 'S1'")
                              .arg(m_server.Url("/" + m_channel.PlaylistPath())));
        ASSERT_TRUE(session.Start()) << session.Error().toStdString();
        ASSERT_TRUE(session.InstallProgram(ZENTAVO_PROGRAM, catalogue.Path()));
        ASSERT_TRUE(LinkOrCopy(ZENTAVO_REGSVR, session.ProgramFolder() + "/zentavo-regsvr"));
        ASSERT_TRUE(session.StartProgram({{"QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1"}}))
            << session.Error().toStdString();
        main = session.MainWindow();
        ASSERT_TRUE(session.Activate(main));
    }

    // The time-shift bar as a screen reader finds it: the time it shows ("Live", "−00:06", read
    // by its text and described as "Behind live") and the slider's position in what is kept;
    // nothing while the bar is not shown.
    struct BarReading {
        QString time;
        double position = 0;
    };
    std::optional<BarReading> ReadBar() {
        std::optional<BarReading> bar;
        bool shown = false;
        for (const QStringList& object : ReadAccessibleObjects(session, "Zentavo")) {
            const QString what = object[0] + ": " + object[2];
            if (what == "label: Behind live") {
                shown = object[4].contains("showing");
                if (!bar) bar.emplace();
                bar->time = object[1];
            } else if (object[0] == "slider" && object[1] == "Time-shift position") {
                if (!bar) bar.emplace();
                bar->position = object[3].toDouble();
            }
        }
        return shown ? bar : std::nullopt;
    }
    // Reads the bar until it meets `wanted`, up to timeoutMs; the last reading.
    std::optional<BarReading> WaitForBar(const std::function<bool(const BarReading&)>& wanted,
                                         int timeoutMs) {
        std::optional<BarReading> bar;
        for (QDeadlineTimer deadline(timeoutMs); !deadline.hasExpired();) {
            bar = ReadBar();
            if (bar && wanted(*bar)) break;
            QThread::msleep(500);
        }
        return bar;
    }
    QPoint InTransport(QPoint point) {
        const QRect window = session.Geometry(main);
        return QPoint(kTransportLeft, window.height() - kTransportHeight) + point;
    }
    QPoint LiveButton() {
        const int width = std::max(300, session.Geometry(main).width() - 115);
        return InTransport(QPoint(width, 0) + kLiveFromTransportEnd);
    }

    // "−00:16" as seconds; -1 when it is not such a time.
    static int BehindSeconds(const QString& text) {
        static const QRegularExpression behind(QStringLiteral("^\u2212(\\d\\d):(\\d\\d)$"));
        const QRegularExpressionMatch match = behind.match(text);
        return match.hasMatch() ? match.captured(1).toInt() * 60 + match.captured(2).toInt() : -1;
    }

    test_media::CLiveChannel m_channel{"time-shift-desktop"};
    CFolderServer m_server;
    CTempCatalogue catalogue;
    CDesktopSession session;
    qulonglong main = 0;
};

TEST_F(TimeShiftDesktopTest, PausedALiveChannelPlaysOnBehindLiveGoesBackAndReturnsToLive) {
    ASSERT_TRUE(session.ClickAt(main, kChannelsButton));
    const qulonglong list = session.WaitForWindow("^Channels List$");
    ASSERT_NE(list, 0u) << "Channels did not open the list";
    ASSERT_TRUE(session.Activate(list));
    ASSERT_TRUE(session.ClickAt(list, kFirstRow));
    ASSERT_TRUE(session.Keys({"Return"}));

    // Played long enough to go ten seconds back from where it will pause.
    std::optional<BarReading> bar =
        WaitForBar([](const BarReading& b) { return b.time == "Live" && b.position > 12; }, 90000);
    ASSERT_TRUE(bar && bar->time == "Live" && bar->position > 12)
        << (bar ? bar->time.toStdString() : "no time-shift bar") << "; "
        << QStringList(ReadAccessibleTree(session).keys()).join(" | ").toStdString() << "; "
        << session.ProgramOutput().toStdString();

    ASSERT_TRUE(session.Activate(main));
    ASSERT_TRUE(session.ClickAt(main, InTransport(kPauseInTransport)));  // Pause
    QThread::msleep(6000);
    ASSERT_TRUE(session.ClickAt(main, InTransport(kPauseInTransport)));  // Play, in its place
    bar = WaitForBar([](const BarReading& b) { return BehindSeconds(b.time) >= 4; }, 20000);
    ASSERT_TRUE(bar.has_value());
    const int behind = BehindSeconds(bar->time);
    EXPECT_TRUE(behind >= 4 && behind <= 9) << bar->time.toStdString();

    // Left on the time-shift slider: ten seconds further back. The slider gets the keys as a
    // user gives them to it without moving it: a press on Live taken off the button before its
    // release (no click), then Shift+Tab.
    ASSERT_TRUE(session.Activate(main));
    const QPoint live = LiveButton();
    const QString window = QString::number(main);
    ASSERT_TRUE(
        session.Do({"mousemove", "--window", window, QString::number(live.x()),
                    QString::number(live.y()), "mousedown", "1", "mousemove", "--window", window,
                    QString::number(live.x()), QString::number(live.y() - 60), "mouseup", "1"}));
    ASSERT_TRUE(session.Keys({"shift+Tab", "Left"}));
    bar =
        WaitForBar([&](const BarReading& b) { return BehindSeconds(b.time) >= behind + 7; }, 20000);
    ASSERT_TRUE(bar.has_value());
    const int further = BehindSeconds(bar->time);
    EXPECT_GE(further - behind, 7) << bar->time.toStdString();
    EXPECT_LE(further - behind, 13) << bar->time.toStdString();

    ASSERT_TRUE(session.Activate(main));
    ASSERT_TRUE(session.ClickAt(main, LiveButton()));
    bar = WaitForBar([](const BarReading& b) { return b.time == "Live"; }, 20000);
    ASSERT_TRUE(bar.has_value());
    EXPECT_EQ(bar->time, "Live");
}

}  // namespace
