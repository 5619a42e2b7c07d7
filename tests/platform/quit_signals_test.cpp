#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>

#include <csignal>

#include "platform/quit_signals.h"

namespace {

// The handling a signal has: SIG_DFL, SIG_IGN or a function.
void (*Handling(int signalNumber))(int) {
    struct sigaction current = {};
    sigaction(signalNumber, nullptr, &current);
    return current.sa_handler;
}

TEST(QuitSignalsTest, EachSignalThatEndsASessionReachesTheEventLoopAndItsHandlingComesBack) {
    for (const int signalNumber : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(signalNumber);
        // What was there before (here: ignored) is what is there afterwards.
        std::signal(signalNumber, SIG_IGN);
        {
            CQuitSignals quit;
            ASSERT_TRUE(quit.IsActive());
            QSignalSpy spy(&quit, &CQuitSignals::QuitRequested);
            ASSERT_EQ(std::raise(signalNumber), 0);  // the process lives on: it is handled
            ASSERT_TRUE(spy.wait(5000));
            EXPECT_EQ(spy.size(), 1);
            EXPECT_EQ(spy.at(0).at(0).toInt(), signalNumber);
        }
        EXPECT_EQ(Handling(signalNumber), SIG_IGN);
        std::signal(signalNumber, SIG_DFL);
    }
}

TEST(QuitSignalsTest, SignalsThatComeTogetherAreEachReported) {
    CQuitSignals quit;
    QSignalSpy spy(&quit, &CQuitSignals::QuitRequested);
    std::raise(SIGHUP);
    std::raise(SIGTERM);
    EXPECT_TRUE(QTest::qWaitFor([&] { return spy.size() == 2; }, 5000));
    EXPECT_EQ(spy.at(0).at(0).toInt(), SIGHUP);
    EXPECT_EQ(spy.value(1).value(0).toInt(), SIGTERM);
}

}  // namespace
