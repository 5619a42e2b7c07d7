#include <gtest/gtest.h>

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCall>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTest>
#include <QUrl>

#include <algorithm>

#include "app/main_dlg.h"
#include "app/main_window_media_target.h"
#include "desktop/desktop_texts.h"
#include "desktop/mpris_service.h"
#include "platform/launcher.h"
#include "platform/user_prompt.h"
#include "playback/playback_texts.h"
#include "playback/transport_bar_dlg.h"
#include "skin/text_label.h"
#include "support/catalogue_fixture.h"
#include "support/session_bus.h"
#include "support/test_environment.h"
#include "test_http_server.h"
#include "test_media.h"

// The media control on a private session bus, driven from a second connection as a desktop's
// sound menu does, while the real window plays real clips.
namespace {

// Records the PropertiesChanged signals of the player interface.
class CChangeRecorder : public QObject {
    Q_OBJECT

public:
    std::vector<QVariantMap> changes;

public Q_SLOTS:
    void Changed(const QString& interface, const QVariantMap& changed, const QStringList&) {
        if (interface == QLatin1String(kMprisPlayerInterface)) changes.push_back(changed);
    }
};

class MprisTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!test_env::HasRealDisplay()) GTEST_SKIP() << "needs an X server";
        ASSERT_TRUE(m_bus.Start()) << "dbus-daemon did not start";
        m_client = m_bus.Connect(QStringLiteral("client"));
        ASSERT_TRUE(m_client.isConnected());
        m_catalogue.FillSample();
    }

    // A method call from the client connection, answered while the window's loop runs. Once a
    // call has gone unanswered the bus is taken as silent: later calls fail without waiting.
    QDBusMessage Call(const char* interface, const QString& method, const QVariantList& args = {}) {
        if (m_bSilent) return {};
        QDBusMessage message = QDBusMessage::createMethodCall(QLatin1String(kMprisService),
                                                              QLatin1String(kMprisObjectPath),
                                                              QLatin1String(interface), method);
        message.setArguments(args);
        QDBusPendingCall pending = m_client.asyncCall(message);
        m_bSilent = !QTest::qWaitFor([&] { return pending.isFinished(); }, 10000);
        EXPECT_FALSE(m_bSilent) << method.toStdString() << " was not answered";
        return pending.reply();
    }

    QVariant Get(const char* interface, const char* property) {
        const QDBusMessage reply = Call(kPropertiesInterface, QStringLiteral("Get"),
                                        {QLatin1String(interface), QLatin1String(property)});
        if (reply.type() != QDBusMessage::ReplyMessage) return {};
        return reply.arguments().value(0).value<QDBusVariant>().variant();
    }

    QString Status() { return Get(kMprisPlayerInterface, "PlaybackStatus").toString(); }

    QVariantMap Metadata() {
        QVariantMap map;
        Get(kMprisPlayerInterface, "Metadata").value<QDBusArgument>() >> map;
        return map;
    }

    bool WaitForStatus(const QString& status) {
        return QTest::qWaitFor([&] { return m_bSilent || Status() == status; }, 30000) &&
               !m_bSilent;
    }

    bool Announced(const QString& property, const QVariant& value) const {
        for (const QVariantMap& change : m_recorder.changes) {
            if (change.value(property) == value) return true;
        }
        return false;
    }

    CSessionBus m_bus;
    QDBusConnection m_client{QString()};
    bool m_bSilent = false;
    CChangeRecorder m_recorder;
    CTempCatalogue m_catalogue;
    CPromptRecorder m_prompt;
    CDivertablePrompt m_windowPrompt{m_prompt};  // as the program builds its window
    CLaunchRecorder m_launcher;
};

TEST_F(MprisTest, SoundMenuPlaysPausesStopsAndSetsTheVolume) {
    const QString stream = test_media::LongPath(test_media::Kind::Wmv);
    const QString realClip = test_media::LongPath(test_media::Kind::Rm);
    ASSERT_FALSE(stream.isEmpty() || realClip.isEmpty()) << "ffmpeg could not make the clips";
    CTestHttpServer server(test_media::Dir());
    ASSERT_TRUE(server.Start());

    CMainDlg window(m_windowPrompt, m_launcher, m_catalogue.Path());
    window.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.IsStarted(); }, 20000));
    window.TransportBar()->SetConnectionCheck([] { return true; });
    CMainWindowMediaTarget target(window, m_windowPrompt);
    CMprisService service(target, m_bus.Connect(QStringLiteral("player")));
    ASSERT_TRUE(service.Register());
    EXPECT_EQ(service.ServiceName(), QLatin1String(kMprisService));
    ASSERT_TRUE(m_client.connect(QLatin1String(kMprisService), QLatin1String(kMprisObjectPath),
                                 QLatin1String(kPropertiesInterface),
                                 QLatin1String(kPropertiesChanged), &m_recorder,
                                 SLOT(Changed(QString, QVariantMap, QStringList))));

    EXPECT_EQ(Get(kMprisRootInterface, "Identity").toString(), "Zentavo");
    EXPECT_EQ(Status(), "Stopped");

    // An address plays in the Windows Media Player control, which pauses and resumes too.
    const QString url = server.Url("/media/" + QFileInfo(stream).fileName());
    const QDBusMessage opened = Call(kMprisPlayerInterface, "OpenUri", {url});
    ASSERT_EQ(opened.type(), QDBusMessage::ReplyMessage) << opened.errorMessage().toStdString();
    ASSERT_TRUE(WaitForStatus("Playing"));
    QVariantMap metadata = Metadata();
    EXPECT_EQ(metadata.value("xesam:url").toString(), url);
    // An address outside the catalogue is named after its host and file.
    EXPECT_EQ(metadata.value("xesam:title").toString(),
              "127.0.0.1/" + QFileInfo(stream).fileName());
    EXPECT_TRUE(QRegularExpression("^/org/zentavo/Zentavo/track/[0-9a-f]{16}$")
                    .match(metadata.value("mpris:trackid").value<QDBusObjectPath>().path())
                    .hasMatch());
    EXPECT_TRUE(Get(kMprisPlayerInterface, "CanPause").toBool());
    // A file with an end is not kept for time-shift: nothing to seek in.
    EXPECT_FALSE(Get(kMprisPlayerInterface, "CanSeek").toBool());
    EXPECT_TRUE(QTest::qWaitFor([&] { return Announced("PlaybackStatus", "Playing"); }, 5000));
    Call(kMprisPlayerInterface, "PlayPause");
    EXPECT_TRUE(WaitForStatus("Paused"));
    Call(kMprisPlayerInterface, "PlayPause");
    EXPECT_TRUE(WaitForStatus("Playing"));

    // The volume goes through the transport bar's slider.
    EXPECT_EQ(Call(kPropertiesInterface, "Set",
                   {QLatin1String(kMprisPlayerInterface), QStringLiteral("Volume"),
                    QVariant::fromValue(QDBusVariant(0.3))})
                  .type(),
              QDBusMessage::ReplyMessage);
    EXPECT_TRUE(QTest::qWaitFor([&] { return window.TransportBar()->Volume() == 30; }, 5000));
    EXPECT_DOUBLE_EQ(Get(kMprisPlayerInterface, "Volume").toDouble(), 0.3);
    EXPECT_TRUE(QTest::qWaitFor([&] { return Announced("Volume", 0.3); }, 5000));

    // Opening while something plays replaces it: the call itself is the confirmation.
    EXPECT_EQ(Call(kMprisPlayerInterface, "OpenUri", {url}).type(), QDBusMessage::ReplyMessage);
    EXPECT_TRUE(WaitForStatus("Playing"));

    Call(kMprisPlayerInterface, "Stop");
    EXPECT_TRUE(WaitForStatus("Stopped"));
    EXPECT_EQ(Metadata().value("mpris:trackid").value<QDBusObjectPath>().path(), kNoTrack);

    // A RealMedia file plays in the RealPlayer control, which pauses and resumes. (The run's
    // first RealPlayer stream is restarted once by the status worker; that is not under test
    // here, so the run counts as past it.)
    window.TransportBar()->State().m_bRealRestarted = 1;
    const QString fileUri = QUrl::fromLocalFile(realClip).toString();
    Call(kMprisPlayerInterface, "OpenUri", {fileUri});
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return Metadata().value("xesam:title") == QFileInfo(realClip).completeBaseName(); },
        30000))
        << m_prompt.Texts().join(" | ").toStdString();
    ASSERT_TRUE(WaitForStatus("Playing")) << window.TitleLabel()->text().toStdString();
    EXPECT_TRUE(Get(kMprisPlayerInterface, "CanPause").toBool());
    Call(kMprisPlayerInterface, "PlayPause");
    EXPECT_TRUE(WaitForStatus("Paused"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return Announced("PlaybackStatus", "Paused"); }, 5000));
    Call(kMprisPlayerInterface, "PlayPause");
    EXPECT_TRUE(WaitForStatus("Playing"));

    Call(kMprisRootInterface, "Quit");
    EXPECT_TRUE(QTest::qWaitFor([&] { return !window.isVisible(); }, 5000));
    EXPECT_TRUE(m_prompt.Texts().isEmpty()) << m_prompt.Texts().join(" | ").toStdString();
}

// A live radio is kept for time-shift: the sound menu pauses it and moves within what is kept,
// whose start is position 0.
TEST_F(MprisTest, ALiveRadioPausesAndSeeksWithinWhatIsKept) {
    const QString mp3 = QFileInfo(test_media::LongPath(test_media::Kind::Mp3)).fileName();
    CTestHttpServer server(test_media::Dir());
    ASSERT_TRUE(server.Start());
    CMainDlg window(m_windowPrompt, m_launcher, m_catalogue.Path());
    window.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.IsStarted(); }, 20000));
    window.TransportBar()->SetConnectionCheck([] { return true; });
    CMainWindowMediaTarget target(window, m_windowPrompt);
    CMprisService service(target, m_bus.Connect(QStringLiteral("player")));
    ASSERT_TRUE(service.Register());
    const auto position = [&] { return Get(kMprisPlayerInterface, "Position").toLongLong(); };

    Call(kMprisPlayerInterface, "OpenUri", {server.Url("/icy/" + mp3)});
    ASSERT_TRUE(WaitForStatus("Playing")) << m_prompt.Texts().join(" | ").toStdString();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return Get(kMprisPlayerInterface, "CanSeek").toBool() && position() > 4000000; },
        30000));
    EXPECT_TRUE(Get(kMprisPlayerInterface, "CanPause").toBool());
    Call(kMprisPlayerInterface, "PlayPause");
    EXPECT_TRUE(WaitForStatus("Paused"));
    Call(kMprisPlayerInterface, "PlayPause");
    EXPECT_TRUE(WaitForStatus("Playing"));

    // Where playback is after each move, once it has played on from there for a second.
    const qlonglong before = position();
    Call(kMprisPlayerInterface, "Seek", {qlonglong(-3000000)});
    QTest::qWait(1000);
    EXPECT_NEAR(double(position()), double(before - 2000000), 1000000.0);
    const QVariant track = Metadata().value("mpris:trackid");
    Call(kMprisPlayerInterface, "SetPosition", {track, qlonglong(0)});
    QTest::qWait(1000);
    EXPECT_LT(position(), 3000000);
    // A position for another track is ignored.
    const qlonglong kept = position();
    Call(kMprisPlayerInterface, "SetPosition",
         {QVariant::fromValue(QDBusObjectPath(QLatin1String(kNoTrack))), kept + 3000000});
    QTest::qWait(500);
    EXPECT_LT(position(), kept + 1500000);

    Call(kMprisPlayerInterface, "Stop");
    EXPECT_TRUE(WaitForStatus("Stopped"));
    EXPECT_FALSE(Get(kMprisPlayerInterface, "CanSeek").toBool());
    EXPECT_TRUE(m_prompt.Texts().isEmpty()) << m_prompt.Texts().join(" | ").toStdString();
}

// Every call either does what it says or answers with an error that names the reason; none
// waits for the user, and nothing is shown for it.
TEST_F(MprisTest, EveryCallIsCarriedOutOrRefusedWithItsReason) {
    CMainDlg window(m_windowPrompt, m_launcher, m_catalogue.Path());
    CMainWindowMediaTarget target(window, m_windowPrompt);
    CMprisService service(target, m_bus.Connect(QStringLiteral("player")));
    ASSERT_TRUE(service.Register());
    const QString error = QLatin1String(kMprisErrorPrefix);

    // Before the window has started: refused, not dropped.
    for (const char* method : {"Play", "PlayPause", "Stop"}) {
        EXPECT_EQ(Call(kMprisPlayerInterface, method).errorName(), error + "NotReady") << method;
    }
    EXPECT_EQ(Call(kMprisPlayerInterface, "OpenUri", {"http://127.0.0.1:9/live"}).errorName(),
              error + "NotReady");

    window.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.IsStarted(); }, 20000));
    window.TransportBar()->SetConnectionCheck([] { return true; });
    const QString text = test_env::SandboxDir() + "/notes.txt";
    QFile(text).open(QIODevice::WriteOnly);
    const QString hugeData = "data:audio/mpeg;base64," + QString(1000000, QLatin1Char('A'));
    const QString missing = QLatin1String(kMsgLocalFileMissingPrefix) + "/nowhere/clip.wmv" +
                            QLatin1String(kMsgLocalFileMissingSuffix);
    const struct {
        const char* method;
        QVariantList arguments;
        QString error;    // empty: carried out
        QString message;  // empty: any
    } cases[] = {
        {"Play", {}, "Failed", kMsgSelectChannel},
        {"PlayPause", {}, "Failed", kMsgSelectChannel},
        {"OpenUri", {"javascript:alert(1)"}, "UnsupportedUri", {}},
        {"OpenUri", {"data:audio/mpeg;base64,SUQz"}, "UnsupportedUri", {}},
        {"OpenUri", {""}, "UnsupportedUri", {}},
        {"OpenUri", {"clip.wmv"}, "UnsupportedUri", {}},
        {"OpenUri", {"http:clip.wmv"}, "UnsupportedUri", {}},
        {"OpenUri",
         {hugeData},
         "UnsupportedUri",
         QString::fromLatin1(kErrorUnsupportedUri).arg(hugeData.left(100) + "...")},
        {"OpenUri", {"/nowhere/clip.wmv"}, "Failed", missing},
        {"OpenUri", {"file:///nowhere/clip.wmv"}, "Failed", missing},
        {"OpenUri", {QUrl::fromLocalFile(text).toString()}, "Failed", "Unsupported media type!"},
        {"Pause", {}, {}, {}},  // nothing plays: no effect
        {"Stop", {}, {}, {}},
        // Nothing to seek in and no other track: no effect, as for any such player.
        {"Seek", {qlonglong(5000000)}, {}, {}},
        {"SetPosition",
         {QVariant::fromValue(QDBusObjectPath(QLatin1String(kNoTrack))), qlonglong(0)},
         {},
         {}},
        {"Next", {}, {}, {}},
        {"Previous", {}, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.method) + " " +
                     c.arguments.value(0).toString().left(100).toStdString());
        const QDBusMessage reply = Call(kMprisPlayerInterface, c.method, c.arguments);
        if (c.error.isEmpty()) {
            EXPECT_EQ(reply.type(), QDBusMessage::ReplyMessage)
                << reply.errorMessage().toStdString();
            continue;
        }
        EXPECT_EQ(reply.errorName(), error + c.error);
        if (!c.message.isEmpty()) {
            EXPECT_EQ(reply.errorMessage(), c.message);
        }
        EXPECT_FALSE(reply.errorMessage().isEmpty());
    }
    EXPECT_EQ(Status(), "Stopped");
    EXPECT_TRUE(m_prompt.Texts().isEmpty()) << m_prompt.Texts().join(" | ").toStdString();
}

// A dead address is answered as carried out (the play starts); that it is dead is found only
// later, when the caller has gone: the status line says so and no box opens for it.
TEST_F(MprisTest, ADeadAddressFromTheDesktopIsToldOnTheStatusLineWithoutABox) {
    CMainDlg window(m_windowPrompt, m_launcher, m_catalogue.Path());
    window.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.IsStarted(); }, 20000));
    window.TransportBar()->SetConnectionCheck([] { return true; });
    CMainWindowMediaTarget target(window, m_windowPrompt);
    CMprisService service(target, m_bus.Connect(QStringLiteral("player")));
    ASSERT_TRUE(service.Register());

    const QString dead = QStringLiteral("http://127.0.0.1:%1/live.mp3").arg(UnusedPort());
    const QDBusMessage opened = Call(kMprisPlayerInterface, "OpenUri", {dead});
    EXPECT_EQ(opened.type(), QDBusMessage::ReplyMessage) << opened.errorMessage().toStdString();
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return window.TitleLabel()->text().contains("is not available now!"); }, 30000))
        << window.TitleLabel()->text().toStdString();
    QTest::qWait(1500);
    EXPECT_TRUE(m_prompt.Texts().isEmpty()) << m_prompt.Texts().join(" | ").toStdString();
    EXPECT_TRUE(window.TitleLabel()->text().contains("is not available now!"))
        << "the message stays: " << window.TitleLabel()->text().toStdString();
    EXPECT_EQ(Status(), "Stopped");
}

// Message boxes of a user who is slow to close them: each runs an event loop of its own for a
// moment, as a modal box does, so bus calls are handled inside it. The deepest nesting is kept.
class CSlowUserPrompt final : public CUserPrompt {
public:
    PromptAnswer Show(QWidget*, const PromptRequest&) override {
        ++m_nShown;
        m_nDeepest = std::max(m_nDeepest, ++m_nDepth);
        QEventLoop loop;
        QTimer::singleShot(5, &loop, &QEventLoop::quit);
        loop.exec();
        --m_nDepth;
        return PromptAnswer::Ok;
    }
    int m_nShown = 0;
    int m_nDeepest = 0;

private:
    int m_nDepth = 0;
};

TEST_F(MprisTest, AFloodOfFailingCallsIsAnsweredWithoutOpeningABox) {
    CSlowUserPrompt boxes;
    CDivertablePrompt prompt(boxes);
    CMainDlg window(prompt, m_launcher, m_catalogue.Path());
    window.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.IsStarted(); }, 20000));
    window.TransportBar()->SetConnectionCheck([] { return true; });
    CMainWindowMediaTarget target(window, prompt);
    CMprisService service(target, m_bus.Connect(QStringLiteral("player")));
    ASSERT_TRUE(service.Register());

    constexpr int kCalls = 3000;
    std::vector<QDBusPendingCall> pending;
    for (int i = 0; i < kCalls; ++i) {
        QDBusMessage message = QDBusMessage::createMethodCall(
            QLatin1String(kMprisService), QLatin1String(kMprisObjectPath),
            QLatin1String(kMprisPlayerInterface), i % 2 ? "OpenUri" : "PlayPause");
        if (i % 2) message << QStringLiteral("/nowhere/%1.wmv").arg(i);
        pending.push_back(m_client.asyncCall(message));
    }
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return std::all_of(pending.begin(), pending.end(),
                               [](const QDBusPendingCall& call) { return call.isFinished(); });
        },
        60000));
    int refused = 0;
    for (const QDBusPendingCall& call : pending)
        refused += call.reply().errorName() == QLatin1String(kMprisErrorPrefix) + "Failed";
    EXPECT_EQ(refused, kCalls);
    EXPECT_EQ(boxes.m_nShown, 0);
    EXPECT_LE(boxes.m_nDeepest, 1);
}

TEST_F(MprisTest, SecondInstanceTakesItsOwnNameAndNoBusIsQuiet) {
    CMainDlg window(m_windowPrompt, m_launcher, m_catalogue.Path());
    CMainWindowMediaTarget target(window, m_windowPrompt);
    CMprisService first(target, m_bus.Connect(QStringLiteral("first")));
    CMprisService second(target, m_bus.Connect(QStringLiteral("second")));
    ASSERT_TRUE(first.Register());
    ASSERT_TRUE(second.Register());
    EXPECT_EQ(
        second.ServiceName(),
        QStringLiteral("%1.instance%2").arg(kMprisService).arg(QCoreApplication::applicationPid()));

    CMprisService nowhere(target, QDBusConnection::connectToBus(
                                      QStringLiteral("unix:path=/nonexistent/bus"), "nowhere"));
    EXPECT_FALSE(nowhere.Register());
    EXPECT_TRUE(nowhere.ServiceName().isEmpty());
    QDBusConnection::disconnectFromBus("nowhere");
}

}  // namespace

#include "mpris_test.moc"

// A dead address opened while a radio plays: from the moment it is tried, the status line
// names it (never the radio before it), and once it has failed the line says so for as long
// as the player is stopped, with no state of the radio left behind.
TEST_F(MprisTest, WhileARadioPlaysTheStatusLineNamesTheDeadAddressTriedAndItsTrueState) {
    const QString radio = test_media::LongPath(test_media::Kind::Mp3);
    ASSERT_FALSE(radio.isEmpty()) << "ffmpeg could not make the clip";
    CTestHttpServer server(test_media::Dir());
    ASSERT_TRUE(server.Start());
    CMainDlg window(m_windowPrompt, m_launcher, m_catalogue.Path());
    window.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.IsStarted(); }, 20000));
    window.TransportBar()->SetConnectionCheck([] { return true; });
    CMainWindowMediaTarget target(window, m_windowPrompt);
    CMprisService service(target, m_bus.Connect(QStringLiteral("player")));
    ASSERT_TRUE(service.Register());
    QStringList lines;
    QObject::connect(window.TransportBar(), &CTransportBarDlg::StatusText,
                     [&](const QString& line) { lines << line; });

    Call(kMprisPlayerInterface, "OpenUri", {server.Url("/icy/" + QFileInfo(radio).fileName())});
    ASSERT_TRUE(WaitForStatus("Playing"));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return window.TitleLabel()->text().contains("Loopback Radio, Playing"); }, 10000))
        << window.TitleLabel()->text().toStdString();

    lines.clear();
    const QString dead = QStringLiteral("http://127.0.0.1:%1/live.mp3").arg(UnusedPort());
    Call(kMprisPlayerInterface, "OpenUri", {dead});
    const QString failed =
        " Channel 127.0.0.1/live.mp3 is not available now! Please try again later!";
    EXPECT_TRUE(QTest::qWaitFor([&] { return window.TitleLabel()->text() == failed; }, 20000))
        << window.TitleLabel()->text().toStdString();
    QTest::qWait(2000);  // a few more polls of the stopped player
    EXPECT_EQ(Status(), "Stopped");
    EXPECT_EQ(window.TitleLabel()->text(), failed);
    for (const QString& line : lines)
        EXPECT_TRUE(line.startsWith(" 127.0.0.1/live.mp3, ") || line == failed)
            << line.toStdString();
    EXPECT_TRUE(m_prompt.Texts().isEmpty()) << m_prompt.Texts().join(" | ").toStdString();
}
