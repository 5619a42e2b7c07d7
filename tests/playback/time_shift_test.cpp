// Time-shift on live streams: a real engine plays a live HLS channel and an Icecast-style radio
// made in real time on 127.0.0.1; the time-shift bar is driven by its keys and its Live button.
#include <gtest/gtest.h>

#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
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
        m_bar.Refresh(&m_engine.TimeShift());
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
