#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QObject>
#include <QTest>

#include "playback/status_worker.h"

namespace {

// Scripted player and window side: the test sets what the player reports and reads back
// what the worker did, in order.
class CScriptedHost final : public CStatusWorkerHost {
public:
    PlayerReading reading;
    int reads = 0;
    QStringList log;
    QStringList statusTexts;

    PlayerReading ReadPlayer(int) override {
        ++reads;
        return reading;
    }
    void ShowPlayerPage(int page) override { log << QString("page %1").arg(page); }
    void RestartPlayer(int type) override { log << QString("restart %1").arg(type); }
    void ShowFailure(const QString& text) override { log << "failure: " + text; }
    void NoticeFailure(const QString& text) override { log << "notice: " + text; }
    void ResetAfterFailure(int type) override { log << QString("reset %1").arg(type); }
    void SetStatusText(const QString& text) override { statusTexts << text; }
};

class StatusWorkerTest : public ::testing::Test {
protected:
    static constexpr int kFastPollMs = 10;

    void StartWith(int playerType, const QString& name) {
        state.SetCurrent(playerType, "S1", "http://127.0.0.1/a", name);
        worker.Start(kFastPollMs);
    }
    // Lets the worker finish `count` more polls while the GUI thread serves its calls: a poll
    // is complete once the next one has read the player.
    void Polls(int count = 5) {
        const int target = host.reads + count + 1;
        EXPECT_TRUE(QTest::qWaitFor([&] { return host.reads >= target; }, 10000));
    }

    CPlaybackState state;
    CScriptedHost host;
    QObject context;
    CStatusWorker worker{state, host, &context};
};

TEST_F(StatusWorkerTest, IdlePlayerShowsTheInvitationWithALeadingBlank) {
    host.reading = {"", 0, -1};
    StartWith(0, "");
    Polls();
    ASSERT_FALSE(host.statusTexts.isEmpty());
    EXPECT_EQ(host.statusTexts.last(), " Please select one station!");
    EXPECT_EQ(host.statusTexts.size(), 1) << "an unchanged line is written once";
    EXPECT_TRUE(worker.IsRunning());
}

TEST_F(StatusWorkerTest, PlayingStreamShowsNameAndStatusAndThePlayerPageOnce) {
    state.m_bIdle = 0;
    host.reading = {"Buffering (40%)", 6, 0};
    StartWith(1, "Radio One");
    Polls();
    EXPECT_EQ(host.statusTexts.last(), " Radio One, Buffering (40%)");
    EXPECT_EQ(state.m_bVideoShown, 0);

    host.reading = {"Playing", 3, 0};
    Polls();
    EXPECT_EQ(host.statusTexts.last(), " Radio One, Playing");
    EXPECT_EQ(host.log, QStringList({"page 1"}));
    EXPECT_EQ(state.m_bVideoShown, 1);
    EXPECT_EQ(state.m_bIdle, 0);
    EXPECT_EQ(host.statusTexts.size(), 2);

    // A radio names its song; the line follows each change.
    host.reading.onNow = "Artist - First Song";
    Polls();
    EXPECT_EQ(host.statusTexts.last(), " Radio One, Playing \u2014 Artist - First Song");
    host.reading.onNow = "Artist - Second Song";
    Polls();
    EXPECT_EQ(host.statusTexts.last(), " Radio One, Playing \u2014 Artist - Second Song");

    // A recording shows after the state, before the song.
    host.reading.recording = "Recording 0:07";
    Polls();
    EXPECT_EQ(host.statusTexts.last(),
              " Radio One, Playing, Recording 0:07 \u2014 Artist - Second Song");
}

TEST_F(StatusWorkerTest, ANewPlayAlreadyPlayingAtTheNextPollShowsItsPageAgain) {
    state.m_bIdle = 0;
    host.reading = {"Playing", 3, 0};
    StartWith(1, "Film");
    Polls();
    ASSERT_EQ(host.log, QStringList({"page 1"}));

    // As the play flow starts a quick radio: between two polls it goes from connecting to
    // playing, so the worker sees the same state as for the film.
    state.SetCurrent(1, "S2", "http://127.0.0.1/radio", "Radio");
    state.m_bVideoShown = 0;
    ++state.m_nPlayCount;
    Polls();
    EXPECT_EQ(host.log, QStringList({"page 1", "page 1"}));
    EXPECT_EQ(state.m_bVideoShown, 1);
    EXPECT_EQ(host.statusTexts.last(), " Radio, Playing");
}

TEST_F(StatusWorkerTest, AFailedPlayWithNothingToSayShowsTheInvitation) {
    state.m_bIdle = 0;
    host.reading = {"", 0, 0};
    StartWith(1, "");
    Polls();
    ASSERT_FALSE(host.statusTexts.isEmpty());
    EXPECT_EQ(host.statusTexts.last(), " Please select one station!") << "not a lone comma";
}

TEST_F(StatusWorkerTest, StoppedPlayerTurnsIdleAtTheNextPoll) {
    state.m_bIdle = 0;
    host.reading = {"Playing", 3, 0};
    StartWith(1, "Radio One");
    Polls();
    host.reading = {"Stopped", 1, 0};
    Polls();
    EXPECT_EQ(state.m_bIdle, 1);
    EXPECT_EQ(state.m_bVideoShown, 0);
    EXPECT_EQ(host.statusTexts.last(), " Please select one station!");
}

TEST_F(StatusWorkerTest, FailureIsReportedOncePerErrorValue) {
    state.m_bIdle = 0;
    host.reading = {"Connecting...", 9, 1};
    StartWith(1, "Dead FM");
    Polls(8);
    const QStringList once = {
        "failure: Channel Dead FM is not available now! Please try again later!", "reset 1"};
    EXPECT_EQ(host.log, once);
    // While the box is up, the line names the station that failed.
    EXPECT_EQ(host.statusTexts.value(host.statusTexts.size() - 2),
              " Channel Dead FM is not available now! Please try again later!");
    EXPECT_EQ(host.statusTexts.last(), "Please select one station!");
    EXPECT_EQ(state.m_bIdle, 1);

    host.reading.errors = 0;  // cleared: the next failure is news again
    Polls();
    host.reading.errors = 1;
    Polls();
    EXPECT_EQ(host.log.count(once.first()), 2);
}

TEST_F(StatusWorkerTest, AFailedPlayTheDesktopAskedForIsToldOnTheStatusLineWithoutABox) {
    state.m_bIdle = 0;
    host.reading = {"Connecting...", 9, 0};
    StartWith(1, "Dead FM");
    state.m_bQuietFailure = 1;  // as the media controls mark their play
    Polls();
    host.reading.errors = 1;
    Polls(8);
    EXPECT_EQ(host.log,
              QStringList({"notice: Channel Dead FM is not available now! Please try again later!",
                           "reset 1"}));
    EXPECT_EQ(host.statusTexts.last(),
              " Channel Dead FM is not available now! Please try again later!");
    EXPECT_EQ(state.m_bIdle, 1);
    // The stopped player's error is cleared: the message stands until the next play.
    host.reading = {"", 0, 0};
    Polls();
    EXPECT_EQ(host.statusTexts.last(),
              " Channel Dead FM is not available now! Please try again later!");
}

TEST_F(StatusWorkerTest, AStationThatStopsSendingSaysSoWhileTriedAgainThenOnce) {
    state.m_bIdle = 0;
    host.reading = {"Playing", 3, 0};
    StartWith(1, "Loop Radio");
    Polls();
    host.reading = {"Reconnecting...", 11, 0};
    Polls();
    EXPECT_EQ(host.statusTexts.last(), " Loop Radio, Reconnecting...");
    EXPECT_EQ(state.m_bIdle, 0) << "still the current station";

    host.reading = {"Ready", 10, 1, {}, {}, true};
    Polls(8);
    EXPECT_EQ(host.log, QStringList({"page 1",
                                     "failure: Channel Loop Radio stopped sending. Please try "
                                     "again later!",
                                     "reset 1"}));
    EXPECT_EQ(state.m_bIdle, 1);
}

TEST_F(StatusWorkerTest, EachNewFailingPlayIsReportedEvenWithTheSameErrorValue) {
    // A RealPlayer stream's error indicator starts again at 1 for every play: two quick
    // failures inside one poll show the same value with no 0 in between.
    state.m_bIdle = 0;
    host.reading = {"Error", 0, 1};
    StartWith(2, "Dead Real");
    Polls();
    const QString failure =
        "failure: Channel Dead Real is not available now! Please try again later!";
    EXPECT_EQ(host.log.count(failure), 1);

    ++state.m_nPlayCount;  // played again; it fails at once
    Polls();
    EXPECT_EQ(host.log.count(failure), 2);
    Polls();
    EXPECT_EQ(host.log.count(failure), 2) << "one report per play";
}

TEST_F(StatusWorkerTest, AChangeThePlayerReportsIsPolledWithoutWaitingForTheNextTick) {
    state.m_bIdle = 0;
    host.reading = {"Buffering (40%)", 6, 0};
    state.SetCurrent(1, "S1", "http://127.0.0.1/a", "Radio One");
    worker.Start(3600 * 1000);  // no tick comes during the test
    EXPECT_TRUE(QTest::qWaitFor([&] { return host.statusTexts.size() == 1; }, 10000));

    host.reading = {"Playing", 3, 0};
    worker.PollSoon();
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return host.statusTexts.last() == " Radio One, Playing"; }, 10000))
        << "the change was not polled";
    EXPECT_EQ(host.log, QStringList({"page 1"}));
}

TEST_F(StatusWorkerTest, FirstRealPlayerStreamIsRestartedOnceBeforeItsPageShows) {
    state.m_bIdle = 0;
    host.reading = {"Playing", 3, 0};
    StartWith(2, "Real Radio");
    EXPECT_TRUE(QTest::qWaitFor([&] { return !host.log.isEmpty(); }, 10000));
    EXPECT_EQ(host.log, QStringList({"restart 2"}));
    EXPECT_EQ(state.m_bVideoShown, 0);

    host.reading.state = 2;  // buffering again after the restart, then playing
    Polls();
    host.reading.state = 3;
    Polls();
    EXPECT_EQ(host.log, QStringList({"restart 2", "page 2"}));
    EXPECT_EQ(state.m_bRealRestarted, 1);
}

TEST_F(StatusWorkerTest, StopReturnsPromptlyEvenWhileACallWaitsForTheGuiThread) {
    host.reading = {"", 0, -1};
    StartWith(1, "x");
    // No events are processed here: the worker is stuck waiting for its first GUI call.
    QElapsedTimer timer;
    timer.start();
    worker.Stop();
    EXPECT_LT(timer.elapsed(), 1000);
    EXPECT_FALSE(worker.IsRunning());
    QTest::qWait(100);  // the queued call now runs into a stopped worker and does nothing
    EXPECT_TRUE(host.statusTexts.isEmpty());
}

}  // namespace
