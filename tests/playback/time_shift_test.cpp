// Time-shift on live streams: a real engine plays a live HLS channel and an Icecast-style radio
// made in real time on 127.0.0.1; the time-shift bar is driven by its keys and its Live button.
#include <gtest/gtest.h>

#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QSlider>
#include <QtTest/QTest>

#include <algorithm>

#include "playback/time_shift_bar.h"
#include "player/media_engine.h"
#include "player/time_shift.h"
#include "test_http_server.h"
#include "test_media.h"

namespace {

TEST(TimeShiftBudgetTest, TheLimitReachedFirstHolds) {
    const struct {
        TimeShiftLimit limit;
        double bytesPerSecond;
        std::int64_t budget;
    } cases[] = {
        {{30, 1024}, 0, 1024LL << 20},           // rate not known yet: the bytes
        {{30, 1024}, 16000, 16000LL * 30 * 60},  // a radio: 30 minutes are less
        {{30, 1024}, 2'000'000, 1024LL << 20},   // HD television: 1 GiB is less
        {{1, 1024}, 1000, 60'000},
        {{0, 1024}, 1000, 0},  // off
        {{30, 0}, 1000, 0},    // off
    };
    for (const auto& c : cases)
        EXPECT_EQ(TimeShiftBudget(c.limit, c.bytesPerSecond), c.budget)
            << c.limit.minutes << " min, " << c.limit.mebibytes << " MiB, " << c.bytesPerSecond;
}

class TimeShiftTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_server.Start()); }

    static CMediaEngineOptions Headless() {
        CMediaEngineOptions options;
        options.video = EngineVideo::None;
        options.audio = false;
        return options;
    }

    TimeShiftSpan Span() {
        m_bar.Refresh(&m_engine.TimeShift(), m_programme);
        return m_engine.TimeShift().Span();
    }

    // Plays url until something is kept to go back in.
    void PlayUntilKept(const QString& url) {
        m_engine.Load(url);
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return m_engine.Status().phase == EnginePhase::Playing && Span().available; },
            30000))
            << m_engine.Status().lastError.toStdString();
    }

    void WaitPlaying() {
        ASSERT_TRUE(QTest::qWaitFor([&] { return m_engine.Status().phase == EnginePhase::Playing; },
                                    20000));
    }

    QString BehindShown() const { return m_bar.BehindLabel()->text(); }

    CTestHttpServer m_server{test_media::Dir()};
    CMediaEngine m_engine{Headless()};
    CTimeShiftBar m_bar;
    bool m_programme = false;  // what plays is a programme from an archive
};

TEST_F(TimeShiftTest, ALiveChannelPausesGoesBackAndReturnsToLive) {
    test_media::CLiveChannel channel("time-shift-tv");
    ASSERT_TRUE(channel.WaitUntilReady()) << "ffmpeg could not make the channel";
    PlayUntilKept(m_server.Url("/media/" + channel.PlaylistPath()));
    // Enough played to go back ten seconds in it.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            const TimeShiftSpan span = Span();
            return span.position - span.start > 12;
        },
        30000));
    EXPECT_TRUE(m_bar.isVisible());
    EXPECT_EQ(BehindShown(), "Live");
    EXPECT_FALSE(m_bar.LiveButton()->isEnabled());

    // Ten seconds of pause: playback goes on where it paused, ten seconds behind live.
    m_engine.Pause();
    EXPECT_EQ(m_engine.Status().phase, EnginePhase::Paused);
    QTest::qWait(10000);
    m_engine.Play();
    WaitPlaying();
    QTest::qWait(1500);
    double behind = Span().behindLive;
    EXPECT_GT(behind, 7.0);
    EXPECT_LT(behind, 16.0);
    EXPECT_EQ(BehindShown(), CTimeShiftBar::BehindText(behind));
    EXPECT_TRUE(BehindShown().startsWith(QString(QChar(0x2212)) + "00:"))
        << BehindShown().toStdString();
    EXPECT_TRUE(m_bar.LiveButton()->isEnabled());

    // Left on the bar: ten seconds further back.
    QTest::keyClick(m_bar.Slider(), Qt::Key_Left);
    QTest::qWait(2000);
    WaitPlaying();
    const double further = Span().behindLive;
    EXPECT_GT(further - behind, 7.0) << behind << " -> " << further;
    EXPECT_LT(further - behind, 13.0) << behind << " -> " << further;

    // Live: back at the edge.
    QTest::mouseClick(m_bar.LiveButton(), Qt::LeftButton);
    EXPECT_TRUE(QTest::qWaitFor([&] { return Span().behindLive < 2.0; }, 10000))
        << Span().behindLive;
    EXPECT_TRUE(QTest::qWaitFor([&] { return BehindShown() == "Live"; }, 5000))
        << BehindShown().toStdString();
    EXPECT_EQ(m_engine.Status().phase, EnginePhase::Playing);
}

// A programme from an archive is a recording served over HTTP: the bar spans all of it and reads
// "position / length", its keys move within it (never past its end, which would end it), and
// Live asks for the station live instead of seeking. The same file played as anything else is
// not spanned: a film can be paused, not shifted.
TEST_F(TimeShiftTest, AProgrammeFromAnArchiveIsSpannedWhole) {
    const QString clip = test_media::LongPath(test_media::Kind::Wmv);
    ASSERT_FALSE(clip.isEmpty()) << "ffmpeg could not make the test clip";
    const double length = test_media::ProbeFile(clip).seconds;
    m_engine.Load(m_server.Url("/media/" + QFileInfo(clip).fileName()));
    WaitPlaying();
    QTest::qWait(1000);
    EXPECT_FALSE(Span().available);
    EXPECT_FALSE(m_bar.isVisible());

    m_programme = true;
    m_engine.TimeShift().SetRecording(true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Span().recording; }, 5000));
    EXPECT_TRUE(m_bar.isVisible());
    EXPECT_EQ(m_bar.Slider()->maximum(), std::lround(length));
    EXPECT_TRUE(QRegularExpression("^00:[0-2]\\d / 00:30$").match(BehindShown()).hasMatch())
        << BehindShown().toStdString();

    // Paused, each key's move is exactly where playback then is.
    m_engine.Pause();
    QTest::qWait(500);
    const double at = Span().position;
    const struct {
        Qt::Key key;
        double position;
    } steps[] = {
        {Qt::Key_Right, at + 10},
        {Qt::Key_Left, at},
        {Qt::Key_PageUp, length - 1},  // a minute on: short of the end
        {Qt::Key_PageDown, 0},         // a minute back: the start
    };
    for (const auto& step : steps) {
        QTest::keyClick(m_bar.Slider(), step.key);
        QTest::qWait(1200);  // the engine's own position, read again
        EXPECT_NEAR(Span().position, step.position, 0.5) << QTest::toString(step.key);
        EXPECT_EQ(m_bar.Slider()->value(), std::lround(step.position)) << QTest::toString(step.key);
    }
    EXPECT_EQ(BehindShown(), "00:00 / 00:30");
    EXPECT_EQ(m_engine.Status().phase, EnginePhase::Paused);

    QSignalSpy liveAsked(&m_bar, &CTimeShiftBar::LiveStationAsked);
    ASSERT_TRUE(m_bar.LiveButton()->isEnabled());
    QTest::mouseClick(m_bar.LiveButton(), Qt::LeftButton);
    EXPECT_EQ(liveAsked.count(), 1);
    QTest::qWait(500);
    EXPECT_NEAR(Span().position, 0, 0.5) << "Live does not seek in a programme";
}

TEST(TimeShiftBarTextTest, TimesReadAsClocks) {
    EXPECT_EQ(CTimeShiftBar::BehindText(135), QString(QChar(0x2212)) + "02:15");
    EXPECT_EQ(CTimeShiftBar::BehindText(3735), QString(QChar(0x2212)) + "1:02:15");
    EXPECT_EQ(CTimeShiftBar::ProgrammeText(725, 2700), "12:05 / 45:00");
    EXPECT_EQ(CTimeShiftBar::ProgrammeText(725, 5400), "0:12:05 / 1:30:00");
    EXPECT_EQ(CTimeShiftBar::ProgrammeText(-0.4, 59.6), "00:00 / 01:00");
}

TEST_F(TimeShiftTest, ARadioPausesAndResumesWhereItPaused) {
    const QString mp3 = QFileInfo(test_media::LongPath(test_media::Kind::Mp3)).fileName();
    PlayUntilKept(m_server.Url("/icy/" + mp3));
    m_engine.Pause();
    EXPECT_EQ(m_engine.Status().phase, EnginePhase::Paused);
    const double pausedAt = Span().position;
    QTest::qWait(4000);
    EXPECT_NEAR(Span().position, pausedAt, 0.1);  // no sound went by while paused
    m_engine.Play();
    WaitPlaying();
    QTest::qWait(1000);
    const TimeShiftSpan span = Span();
    EXPECT_GT(span.behindLive, 2.5);
    EXPECT_GT(span.end - span.position, span.behindLive);  // what came meanwhile is kept
    EXPECT_EQ(m_engine.Status().phase, EnginePhase::Playing);
}

TEST_F(TimeShiftTest, WhatIsKeptStaysWithinTheLimit) {
    constexpr std::int64_t kLimit = 1 << 20;
    // What arrives between two checks of the cache (a few HLS segments), above the limit.
    constexpr std::int64_t kSlack = 256 * 1024;
    test_media::CLiveChannel channel("time-shift-limit");
    ASSERT_TRUE(channel.WaitUntilReady()) << "ffmpeg could not make the channel";
    m_engine.TimeShift().SetLimit({30, 1});
    PlayUntilKept(m_server.Url("/media/" + channel.PlaylistPath()));
    const double firstKept = Span().start;
    std::int64_t most = 0;
    // Paused for a while and played for a while: both sides of the buffer take their share.
    m_engine.Pause();
    const bool dropped = QTest::qWaitFor(
        [&] {
            const TimeShiftSpan span = Span();
            most = std::max(most, span.bytes);
            if (m_engine.Status().phase == EnginePhase::Paused && span.bytes > kLimit / 2)
                m_engine.Play();
            return span.start > firstKept + 2;
        },
        90000);
    EXPECT_TRUE(dropped) << "nothing old was dropped; " << most << " bytes kept";
    EXPECT_GT(most, kLimit / 2);
    EXPECT_LE(most, kLimit + kSlack);
}

}  // namespace
