// Notices of a new song go to a notification server on a private session bus, as a desktop's
// notification daemon receives them.
#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QObject>
#include <QTest>

#include "desktop/desktop_texts.h"
#include "desktop/media_control_target.h"
#include "desktop/song_notifier.h"
#include "support/session_bus.h"

namespace {

// The desktop's notification server: records each notice and answers with its id.
class CNotificationServer : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")

public:
    struct Notice {
        QString summary;
        QString body;
        uint replaces = 0;
    };
    QList<Notice> notices;

public Q_SLOTS:
    uint Notify(const QString&, uint replaces, const QString&, const QString& summary,
                const QString& body, const QStringList&, const QVariantMap&, int) {
        notices.append({summary, body, replaces});
        return uint(notices.size()) + 40;
    }
};

// A player whose state the test sets.
class CScriptedTarget final : public CMediaControlTarget {
public:
    MediaStatus status;
    MediaStatus Status() const override { return status; }
    MediaOutcome Play() override { return std::nullopt; }
    MediaOutcome Pause() override { return std::nullopt; }
    MediaOutcome Stop() override { return std::nullopt; }
    MediaOutcome OpenUri(const QString&) override { return std::nullopt; }
    void SetVolume(int) override {}
    void SeekBy(qint64) override {}
    void SeekTo(qint64) override {}
    void Raise() override {}
    void Quit() override {}
};

class SongNotifierTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_bus.Start()) << "dbus-daemon did not start";
        m_server = m_bus.Connect(QStringLiteral("notifications"));
        ASSERT_TRUE(m_server.registerObject(QLatin1String(kNotificationsPath), &m_notices,
                                            QDBusConnection::ExportAllSlots));
        ASSERT_TRUE(m_server.registerService(QLatin1String(kNotificationsService)));
        m_target.status.state = MediaStatus::State::Playing;
        m_target.status.title = "Loop Radio";
    }
    void Song(const QString& artist, const QString& title) {
        m_target.status.artist = artist;
        m_target.status.onNow = title;
        m_target.status.onNowFromStream = true;
    }
    // Lets a few of the notifier's looks pass.
    static void Looks() { QTest::qWait(3 * kSongNotifierPollMs + 200); }

    CSessionBus m_bus;
    QDBusConnection m_server{QString()};
    CNotificationServer m_notices;
    CScriptedTarget m_target;
    bool m_wanted = true;
};

TEST_F(SongNotifierTest, EachNewSongIsToldOnceWhileTheWindowIsInTheBackground) {
    CSongNotifier notifier(m_target, m_bus.Connect(QStringLiteral("player")),
                           [this] { return m_wanted; });
    Song("Artist One", "First Song");
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_notices.notices.size() == 1; }, 5000));
    EXPECT_EQ(m_notices.notices[0].summary, "First Song");
    EXPECT_EQ(m_notices.notices[0].body, QStringLiteral("Artist One \u2014 Loop Radio"));
    Looks();
    EXPECT_EQ(m_notices.notices.size(), 1) << "the same song is told once";

    Song("Artist Two", "Second Song");
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_notices.notices.size() == 2; }, 5000));
    EXPECT_EQ(m_notices.notices[1].summary, "Second Song");
    EXPECT_EQ(m_notices.notices[1].replaces, 41u) << "it takes the place of the last notice";

    // Not while the user looks at the window, nor for a programme, nor when turned off.
    m_target.status.windowActive = true;
    Song("Artist Three", "Third Song");
    Looks();
    m_target.status.windowActive = false;
    m_target.status.onNow = "Evening News";
    m_target.status.artist.clear();
    m_target.status.onNowFromStream = false;
    Looks();
    m_wanted = false;
    Song("Artist Four", "Fourth Song");
    Looks();
    EXPECT_EQ(m_notices.notices.size(), 2);
}

// A play the desktop asked for that failed after its answer is told as a notice, under the
// same rule as a song: wanted, and the window (whose status line says it) in the background.
TEST_F(SongNotifierTest, AFailedPlayIsToldAsANoticeUnderTheSameRule) {
    CSongNotifier notifier(m_target, m_bus.Connect(QStringLiteral("player")),
                           [this] { return m_wanted; });
    m_target.status = MediaStatus{};  // the failed play left the player stopped
    const QString failure = "Channel Dead FM is not available now! Please try again later!";
    const struct {
        bool wanted;
        bool windowActive;
        bool told;
    } cases[] = {{true, false, true}, {false, false, false}, {true, true, false}};
    for (const auto& c : cases) {
        m_wanted = c.wanted;
        m_target.status.windowActive = c.windowActive;
        const auto before = m_notices.notices.size();
        notifier.NoticeFailure(failure);
        Looks();
        ASSERT_EQ(m_notices.notices.size(), before + (c.told ? 1 : 0))
            << c.wanted << " " << c.windowActive;
        if (c.told) {
            EXPECT_EQ(m_notices.notices.last().summary, QLatin1String(kMprisIdentity));
            EXPECT_EQ(m_notices.notices.last().body, failure);
        }
    }
}

}  // namespace

#include "song_notifier_test.moc"
