// A live station that stops sending is tried again after 1, 2 and 4 s before it fails, and
// plays on when it comes back; a finite source that ends has simply ended.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFileInfo>

#include <memory>

#include "player/media_engine.h"
#include "player_fixture.h"

using namespace player_test;
using test_media::Kind;

namespace {

// Every phase the engine published, in order, without repeats.
class CPhaseLog {
public:
    // Records each phase published through StatusChanged and drops repeats. The engine is also the
    // connection's context, so the slot is removed together with the engine.
    explicit CPhaseLog(CMediaEngine& engine) {
        QObject::connect(&engine, &CMediaEngine::StatusChanged, &engine, [this, &engine] {
            const EnginePhase phase = engine.Status().phase;
            if (phases.isEmpty() || phases.last() != phase) phases.append(phase);
        });
    }
    QList<EnginePhase> phases;
};

class ReconnectTest : public testing::Test {
protected:
    // Each test starts with the engine already playing a live stream from its own server, not the
    // shared one, so that the server can be stopped.
    void SetUp() override {
        const QString clip = test_media::LongPath(Kind::Mp3);
        ASSERT_FALSE(clip.isEmpty()) << "ffmpeg could not make the clip";
        m_path = "/icy/" + QFileInfo(clip).fileName();
        ASSERT_TRUE(StartServer(0));
        m_engine.Load(m_server->Url(m_path));
        ASSERT_TRUE(WaitFor([&] { return m_engine.Status().phase == EnginePhase::Playing; }));
    }
    // Port 0 lets Start choose a port. A given port listens again on localhost at the old port, so
    // the engine's address works once more.
    bool StartServer(quint16 port) {
        m_server = std::make_unique<CTestHttpServer>(test_media::Dir());
        return port == 0 ? m_server->Start() : m_server->listen(QHostAddress::LocalHost, port);
    }
    // The server goes away with every connection: the station stops sending.
    void StopStation() { m_server.reset(); }

    std::unique_ptr<CTestHttpServer> m_server;
    QString m_path;
    // Declared before m_log, so the engine already exists when the log connects to it.
    CMediaEngine m_engine{HeadlessEngine(10000)};
    CPhaseLog m_log{m_engine};

    // The phases seen, for a failure's message.
    std::string Seen() const {
        std::string seen;
        for (const EnginePhase phase : m_log.phases) seen += std::to_string(int(phase)) + " ";
        return seen + "(" + m_engine.Status().lastError.toStdString() + ")";
    }
};

TEST_F(ReconnectTest, AStationThatStaysSilentIsTriedThreeTimesThenFailsOnce) {
    // The count before the stop is kept, so only the new failure is checked.
    const std::uint64_t failures = m_engine.Status().failures;
    QElapsedTimer stopped;
    StopStation();
    stopped.start();
    EXPECT_TRUE(
        WaitFor([&] { return m_engine.Status().phase == EnginePhase::Reconnecting; }, 10000))
        << Seen();
    EXPECT_TRUE(WaitFor([&] { return m_engine.Status().phase == EnginePhase::Failed; }, 30000))
        << Seen();
    // At least 1 + 2 + 4 = 7000 ms must pass between the stop and the failure.
    EXPECT_GE(stopped.elapsed(), 1000 + 2000 + 4000) << "tried after 1, 2 and 4 s";
    // A further 2 s shows that no more tries follow the failure.
    QTest::qWait(2000);
    const EngineStatus status = m_engine.Status();
    EXPECT_EQ(status.phase, EnginePhase::Failed) << "given up for good";
    EXPECT_TRUE(status.stoppedSending);
    EXPECT_EQ(status.failures, failures + 1) << "one failure, not one per try";
    // A live stream that stops sending is never reported as having ended.
    EXPECT_FALSE(m_log.phases.contains(EnginePhase::Ended));
}

TEST_F(ReconnectTest, AStationThatComesBackPlaysOn) {
    // The old port is kept so the restarted server answers at the same address.
    const quint16 port = m_server->serverPort();
    const std::uint64_t failures = m_engine.Status().failures;
    StopStation();
    ASSERT_TRUE(
        WaitFor([&] { return m_engine.Status().phase == EnginePhase::Reconnecting; }, 10000));
    ASSERT_TRUE(StartServer(port));
    EXPECT_TRUE(WaitFor([&] { return m_engine.Status().phase == EnginePhase::Playing; }, 20000));
    // Coming back costs no failure and clears stoppedSending.
    EXPECT_EQ(m_engine.Status().failures, failures);
    EXPECT_FALSE(m_engine.Status().stoppedSending);
}

TEST_F(ReconnectTest, StopWhileTriedAgainStopsForGood) {
    StopStation();
    ASSERT_TRUE(
        WaitFor([&] { return m_engine.Status().phase == EnginePhase::Reconnecting; }, 10000));
    // Stop takes effect at once; the phase is checked without waiting.
    m_engine.Stop();
    EXPECT_EQ(m_engine.Status().phase, EnginePhase::Stopped);
    // 8 s is longer than the tries at 1, 2 and 4 s, so a pending try would have shown.
    QTest::qWait(8000);
    EXPECT_EQ(m_engine.Status().phase, EnginePhase::Stopped) << "no try after Stop";
}

// A finite file from the shared server reaches Ended without ever entering Reconnecting.
TEST(ReconnectFiniteTest, AFileThatEndsHasEnded) {
    const QString clip = test_media::Path(Kind::Mp3);
    ASSERT_FALSE(clip.isEmpty()) << "ffmpeg could not make the clip";
    CMediaEngine engine(HeadlessEngine());
    CPhaseLog log(engine);
    engine.Load(Server().Url("/media/" + QFileInfo(clip).fileName()));
    EXPECT_TRUE(WaitFor([&] { return engine.Status().phase == EnginePhase::Ended; }));
    EXPECT_FALSE(log.phases.contains(EnginePhase::Reconnecting));
}

}  // namespace
