// The live update check against an update server on 127.0.0.1, reached through
// ZENTAVO_VENDOR_URL: what the user is told and which page the browser is given.
#include <gtest/gtest.h>

#include <QCursor>
#include <QGuiApplication>
#include <QHostAddress>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>

#include <functional>
#include <optional>

#include "platform/launcher.h"
#include "platform/machine_store.h"
#include "platform/user_prompt.h"
#include "settings/app_settings.h"
#include "update/live_update.h"
#include "support/http_test_server.h"

namespace {

// The whole messages the check is expected to show; kFailed is followed by the specific reason.
const QString kUpToDate = "Zentavo is up to date!";
const QString kFailed = "Zentavo could not check for updates: ";
// What a server can push into the two sockets' buffers and the reader's before it stops.
constexpr qint64 kMaxEndlessBytes = 32 * 1024 * 1024;

// The question shown for a newer version, e.g. Newer("2.1") for a file whose version is "021".
QString Newer(const QString& version) {
    return "A newer version " + version + " is available, do you wish to download it now?";
}

// Members are built in declaration order, so m_dir exists before m_store uses its path, and
// m_store and m_launcher exist before m_settings. The online callback returns m_bOnline as it is
// at each call, so a test can switch it off between checks.
class LiveUpdateTest : public testing::Test {
protected:
    LiveUpdateTest()
        : m_store(m_dir.path() + "/registry.reg"),
          m_settings(m_store, m_launcher),
          m_update(m_settings, m_prompt, [this] { return m_bOnline; }) {}

    // Every test starts with a fresh server on a free port and a 5 s check timeout; tests needing
    // another timeout set it themselves.
    void SetUp() override {
        ASSERT_TRUE(m_server.Start());
        qputenv("ZENTAVO_VENDOR_URL", m_server.Url().toLatin1());
        m_update.SetTimeoutMs(5000);
    }
    // Removes the variable, including the value UnreachableServerAndNoConnection writes itself.
    void TearDown() override { qunsetenv("ZENTAVO_VENDOR_URL"); }

    QString Upgrade() const { return m_server.Url() + "/kvo/kvo_upgrade.html"; }
    std::optional<QString> Opened() const {
        if (m_launcher.Targets().empty()) return std::nullopt;
        return m_launcher.Targets().back().toString();
    }

    QTemporaryDir m_dir;
    CMachineStore m_store;
    CLaunchRecorder m_launcher;
    CAppSettings m_settings;
    CPromptRecorder m_prompt;
    bool m_bOnline = true;
    CLiveUpdate m_update;
    CHttpTestServer m_server;
};

// opened is nullptr when no launch is expected at all.
struct Case {
    const char* body;
    const char* message;  // the one message the user sees
    const char* opened;   // what the browser is given on Yes; "upgrade" for the upgrade page
};

TEST_F(LiveUpdateTest, VersionsAgainstThisRelease) {
    // "020" is expected to count as up to date and "021" as newer. The cases also cover a value
    // without a leading zero, one far too long for an int, and one with 38 leading zeros. Then
    // come download links of several schemes, and a file with an XML declaration and CRLF line
    // breaks.
    const Case cases[] = {
        {R"(<kvo version="020" downlink="http://dl.example/z.exe"/>)", "up to date", nullptr},
        {R"(<kvo version="021" downlink="http://dl.example/z.exe"/>)", "2.1",
         "http://dl.example/z.exe"},
        {R"(<kvo version="030" downlink="http://dl.example/z.exe"/>)", "3.0", "upgrade"},
        {R"(<kvo version="105" downlink="http://dl.example/z.exe"/>)", "10.5", "upgrade"},
        {R"(<kvo version="21" downlink="http://dl.example/z.exe"/>)", "21.1", "upgrade"},
        {R"(<kvo version="9999999999999999999999999999999999999999"/>)", "99.9", "upgrade"},
        {R"(<kvo version="0000000000000000000000000000000000000020"/>)", "up to date", nullptr},
        // Only a web address is opened from the file; anything else gives the upgrade page.
        {R"(<kvo version="021"/>)", "2.1", "upgrade"},
        {R"(<kvo version="021" downlink="file:///etc/passwd"/>)", "2.1", "upgrade"},
        {R"x(<kvo version="021" downlink="javascript:alert(1)"/>)x", "2.1", "upgrade"},
        {"<?xml version=\"1.0\"?>\r\n<kvo\r\nversion=\"021\"\r\ndownlink=\"https://dl.example/"
         "a.exe\"/>\r\n",
         "2.1", "https://dl.example/a.exe"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        // The prompt recorder is cleared each round but the launcher is not, so launches are
        // counted against launchesBefore. No answer is queued, and each case with an opened target
        // expects exactly one launch.
        m_prompt.Clear();
        const std::size_t launchesBefore = m_launcher.Targets().size();
        // Replacing the kAnyPath route gives this round's request the new body.
        m_server.Answer(CHttpTestServer::kAnyPath, 200, c.body);
        m_update.CheckForUpdate(nullptr);
        const QString expected =
            QString(c.message) == "up to date" ? kUpToDate : Newer(QString(c.message));
        EXPECT_EQ(m_prompt.Texts(), QStringList{expected});
        if (c.opened == nullptr) {
            EXPECT_EQ(m_launcher.Targets().size(), launchesBefore);
            continue;
        }
        EXPECT_EQ(m_prompt.Requests().back().buttons, PromptButtons::YesNo);
        ASSERT_EQ(m_launcher.Targets().size(), launchesBefore + 1);
        EXPECT_EQ(Opened(), QString(c.opened) == "upgrade" ? Upgrade() : QString(c.opened));
    }
    // The first recorded request shows the path the update file is fetched from.
    EXPECT_EQ(m_server.Paths().value(0), "/kvo/kvo_up.xml");
}

TEST_F(LiveUpdateTest, NoOpensNothing) {
    m_server.Answer(CHttpTestServer::kAnyPath, 200, R"(<kvo version="021" downlink="http://dl.example/z.exe"/>)");
    m_prompt.QueueAnswer(PromptAnswer::No);
    m_update.CheckForUpdate(nullptr);
    EXPECT_EQ(m_prompt.Texts(), QStringList{Newer("2.1")});
    EXPECT_TRUE(m_launcher.Targets().empty());
}

// Each case expects a failure naming its reason and no launch. The last case's 2 MiB of leading
// blanks must be rejected for size even though a valid element follows.
TEST_F(LiveUpdateTest, AFileThatCannotBeReadIsAFailureWithItsReason) {
    const struct {
        int status;
        QByteArray body;
        QString reason;
    } cases[] = {
        {404, "not here", "the update server answered with error 404."},
        {200, "hello, world", "the update file could not be read (Element tag not found)."},
        {200, "<kvo version='021'", "the update file could not be read (End of tag not found)."},
        {200, "", "the update file is empty."},
        {200, "<html><body>Sign in to the network</body></html>",
         "the update file names no version."},
        {200, "<kvo version='v2.1'/>", "the update file names no version."},
        {200, QByteArray(2 * 1024 * 1024, ' ') + "<kvo version='021'/>",
         "the update file is larger than 1 MiB."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reason.toStdString());
        m_prompt.Clear();
        m_server.Answer(CHttpTestServer::kAnyPath, c.status, c.body);
        m_update.CheckForUpdate(nullptr);
        EXPECT_EQ(m_prompt.Texts(), QStringList{kFailed + c.reason});
        EXPECT_TRUE(m_launcher.Targets().empty());
    }
}

// A download is bounded while it arrives and a broken one is told by its cause, at once.
TEST_F(LiveUpdateTest, ABrokenOrEndlessDownloadIsToldByItsCause) {
    // 20 MB of blanks, deflated to a few kilobytes (qCompress's zlib stream after its
    // four-byte length).
    const QByteArray bomb = qCompress(QByteArray(20 * 1024 * 1024, ' '), 9).mid(4);
    // Wraps an already compressed body in a raw answer. Content-Length is the compressed size, so
    // only decoding reveals the 20 MB.
    const auto deflated = [](const QByteArray& body) {
        return "HTTP/1.1 200 OK\r\nContent-Type: text/xml\r\nContent-Encoding: deflate\r\n"
               "Connection: close\r\nContent-Length: " +
               QByteArray::number(body.size()) + "\r\n\r\n" + body;
    };
    const struct {
        const char* name;
        std::function<void()> serve;
        QString message;  // the start of the one message
    } cases[] = {
        {"endless chunked body", [&] { m_server.AnswerEndlessly(CHttpTestServer::kAnyPath); },
         kFailed + "the update file is larger than 1 MiB."},
        {"deflate bomb", [&] { m_server.AnswerRaw(CHttpTestServer::kAnyPath, deflated(bomb)); },
         kFailed + "the update file is larger than 1 MiB."},
        {"reset in the body",
         [&] {
             // Content-Length promises 1000 bytes, but only the head and part of the element
             // arrive before the reset.
             m_server.ResetAfter(CHttpTestServer::kAnyPath, "HTTP/1.1 200 OK\r\nContent-Length: 1000\r\n\r\n<kvo version=");
         },
         kFailed + "the update server broke off the connection before the file was complete ("},
        {"damaged gzip body",
         [&] {
             // The Content-Length of 24 is the ten bytes from the hex string plus the 14
             // characters of text after it.
             m_server.AnswerRaw(CHttpTestServer::kAnyPath, 
                 "HTTP/1.1 200 OK\r\nContent-Encoding: gzip\r\nConnection: close\r\n"
                 "Content-Length: 24\r\n\r\n" +
                 QByteArray::fromHex("1f8b0800000000000003") + "not gzip data!");
         },
         kFailed + "the update server's answer could not be decoded (damaged gzip data)."},
    };
    // These transfers get 10 s instead of SetUp's 5 s.
    m_update.SetTimeoutMs(10000);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_prompt.Clear();
        c.serve();
        m_update.CheckForUpdate(nullptr);
        ASSERT_EQ(m_prompt.Texts().size(), 1);
        // Compared by prefix, because the reset message ends with a system error text in
        // parentheses.
        EXPECT_TRUE(m_prompt.Texts()[0].startsWith(c.message)) << m_prompt.Texts()[0].toStdString();
    }
    // The endless body was not taken in as fast as it came: the server could send little
    // more than the limit before the reader hung up.
    EXPECT_LT(m_server.EndlessBytesSent(), kMaxEndlessBytes);
}

// A 404 on the second check must give its own failure, not a repeat of the first file's 3.0 offer.
// Afterwards the update's document is expected to hold one element.
TEST_F(LiveUpdateTest, ASecondCheckNeverAnswersFromTheFirstFile) {
    m_server.Answer(CHttpTestServer::kAnyPath, 200, R"(<kvo version="030"/>)");
    m_prompt.QueueAnswer(PromptAnswer::No);
    m_update.CheckForUpdate(nullptr);
    m_server.Answer(CHttpTestServer::kAnyPath, 404, "");
    m_update.CheckForUpdate(nullptr);
    EXPECT_EQ(m_prompt.Texts(),
              QStringList({Newer("3.0"), kFailed + "the update server answered with error 404."}));
    EXPECT_EQ(m_update.Document().Elements().size(), 1u) << "no document is left behind";
}

// A 20 ms heartbeat would tick about 20 times in the 400 ms timeout. More than 5 ticks shows
// CheckForUpdate keeps handling events while it waits.
TEST_F(LiveUpdateTest, ASilentServerTimesOutWhileTheWindowKeepsRunning) {
    m_server.StaySilent(CHttpTestServer::kAnyPath);
    m_update.SetTimeoutMs(400);
    int ticks = 0;
    QTimer heartbeat;
    QObject::connect(&heartbeat, &QTimer::timeout, [&] { ++ticks; });
    heartbeat.start(20);
    m_update.CheckForUpdate(nullptr);
    EXPECT_GT(ticks, 5) << "events are handled during the check";
    EXPECT_EQ(m_prompt.Texts(), QStringList{kFailed + "the update server did not answer in time."});
    EXPECT_FALSE(m_update.IsChecking());
}

TEST_F(LiveUpdateTest, ACheckShowsTheBusyCursorASecondOneIsToldToWaitAndClosingEndsIt) {
    m_server.StaySilent(CHttpTestServer::kAnyPath);
    std::optional<Qt::CursorShape> cursorDuring;
    // Fires 50 ms into the outer check, which is still waiting on the silent server while running
    // the event loop. This second check is therefore refused with the wait message.
    QTimer::singleShot(50, [&] { m_update.CheckForUpdate(nullptr); });  // one at a time
    // At 150 ms the first check is still pending: the override cursor is sampled, then Cancel ends
    // the check without a message of its own.
    QTimer::singleShot(150, [&] {
        EXPECT_TRUE(m_update.IsChecking());
        if (const QCursor* cursor = QGuiApplication::overrideCursor())
            cursorDuring = cursor->shape();
        m_update.Cancel();
    });
    m_update.CheckForUpdate(nullptr);
    EXPECT_EQ(m_prompt.Texts(),
              QStringList{"Zentavo is already checking for updates. Please wait for its answer."})
        << "the cancelled check itself says nothing";
    // Only the first check reached the server.
    EXPECT_EQ(m_server.Paths().size(), 1);
    EXPECT_EQ(cursorDuring, Qt::BusyCursor);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr) << "restored afterwards";
}

TEST_F(LiveUpdateTest, UnreachableServerAndNoConnection) {
    QTcpServer closed;
    // Listening on port 0 and then closing gives a local port with nothing listening on it, so the
    // check cannot connect.
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost, 0));
    const quint16 port = closed.serverPort();
    closed.close();
    qputenv("ZENTAVO_VENDOR_URL", QByteArray("http://127.0.0.1:") + QByteArray::number(port));
    m_update.CheckForUpdate(nullptr);
    ASSERT_EQ(m_prompt.Texts().size(), 1);
    EXPECT_TRUE(
        m_prompt.Texts()[0].startsWith(kFailed + "the update server could not be reached ("))
        << m_prompt.Texts()[0].toStdString();

    m_prompt.Clear();
    // With the online callback reporting false, the check is expected to give the no-connection
    // message.
    m_bOnline = false;
    m_update.CheckForUpdate(nullptr);
    EXPECT_EQ(m_prompt.Texts(), QStringList{"Failed to connect to Internet. Please check your "
                                            "Internet connection and then try again!"});
    EXPECT_TRUE(m_server.Paths().isEmpty());
}

// Only digits at the start count; a string that starts otherwise, or is empty, gives 0. Anything
// above 2147483647 (INT_MAX) is clamped to it rather than wrapping.
TEST(LeadingNumber, TakesTheLeadingDigitsWithoutOverflow) {
    EXPECT_EQ(CLiveUpdate::LeadingNumber("021"), 21);
    EXPECT_EQ(CLiveUpdate::LeadingNumber("105abc"), 105);
    EXPECT_EQ(CLiveUpdate::LeadingNumber("v21"), 0);
    EXPECT_EQ(CLiveUpdate::LeadingNumber(""), 0);
    EXPECT_EQ(CLiveUpdate::LeadingNumber("2147483647"), 2147483647);
    EXPECT_EQ(CLiveUpdate::LeadingNumber("2147483648"), 2147483647);
    EXPECT_EQ(CLiveUpdate::LeadingNumber(QString(40, '9')), 2147483647);
}

}  // namespace
