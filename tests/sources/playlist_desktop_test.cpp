// Your playlists through the real window on a desktop of the test's own: a playlist added from
// an address on 127.0.0.1, refreshed after it changed and while its server is down, and
// refreshed by itself while a station plays. The Channels List is read as a screen reader
// reads it.
#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QDBusInterface>
#include <QDBusMessage>
#include <QDBusReply>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>

#include <memory>

#include "catalogue/catalogue_settings.h"
#include "catalogue/dao_database.h"
#include "catalogue/dao_recordset.h"
#include "sources/source_updater.h"
#include "support/catalogue_fixture.h"
#include "support/desktop_session.h"
#include "support/test_environment.h"
#include "test_http_server.h"

namespace {

// The point in the main window that ChannelNames clicks to open the Channels List. Each of its up
// to five tries clicks here again and waits three seconds for that panel.
constexpr QPoint kChannelsButton{50, 227};

// The HTTP server on a thread of its own, so it answers while the test waits on tools.
class CServerThread {
public:
    // The server is made here and moved to m_thread before that thread starts. Every call queued
    // to it below then runs on m_thread, so it keeps answering while the test thread sleeps or
    // waits on a tool.
    explicit CServerThread(const QString& dir) : m_server(new CTestHttpServer(dir)) {
        m_server->moveToThread(&m_thread);
        m_thread.start();
    }
    ~CServerThread() { Stop(); }
    bool Start() {
        bool ok = false;
        // A blocking queued call runs the lambda on the server's thread and returns only once it
        // has finished. That is why ok holds the server's answer when it is read. Called from
        // m_thread itself, this would deadlock.
        QMetaObject::invokeMethod(
            m_server, [&] { ok = m_server->Start(); }, Qt::BlockingQueuedConnection);
        return ok;
    }
    QString Url(const QString& path) const { return m_server->Url(path); }
    // Ends the server: its address then refuses connections.
    void Stop() {
        // Once the thread has ended this returns at once. So the destructor does nothing more
        // after a test has already stopped the server, as the first test does.
        if (!m_thread.isRunning()) return;
        QMetaObject::invokeMethod(m_server, &QObject::deleteLater);
        m_thread.quit();
        // After wait returns, m_thread has ended, so no later request can reach the server.
        m_thread.wait();
    }

private:
    QThread m_thread;
    CTestHttpServer* m_server;
};

// One M3U entry with a duration of -1 and a tvg-id. The arguments fill %1, %2 and %3 in the order
// tvgId, name, address. For example, ("Alpha One", …/a.ts, "a") gives `#EXTINF:-1 tvg-id="a",Alpha
// One` and then the address on its own line.
QByteArray Entry(const QString& name, const QString& address, const QString& tvgId) {
    return QStringLiteral("#EXTINF:-1 tvg-id=\"%1\",%2\n%3\n").arg(tvgId, name, address).toUtf8();
}

// Each test gets a fresh catalogue, a served folder, an HTTP server and a desktop session. The
// program itself starts only in Launch, so a test can first write its playlist or its sources.
class PlaylistDesktopTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!test_env::HasRealDisplay()) GTEST_SKIP() << "needs an X server";
        m_catalogue.FillSample();
        m_served = test_env::SandboxDir() + "/served";
        QDir().mkpath(m_served);
        // Files written into m_served are reached under /media/, and the radio file also under
        // /icy/.
        m_server = std::make_unique<CServerThread>(m_served);
        ASSERT_TRUE(m_server->Start());
        ASSERT_TRUE(m_session.Start()) << m_session.Error().toStdString();
    }

    void Launch(const QList<QPair<QString, QString>>& environment) {
        // From here on the program uses the catalogue file in its own folder, which Rows and Write
        // open. That is why the automatic-refresh test puts its source into m_catalogue before
        // calling Launch.
        ASSERT_TRUE(m_session.InstallProgram(ZENTAVO_PROGRAM, m_catalogue.Path()));
        // The registration helper beside it makes the player controls there.
        ASSERT_TRUE(LinkOrCopy(QFileInfo(ZENTAVO_PROGRAM).dir().filePath("zentavo-regsvr"),
                               m_session.ProgramFolder() + "/zentavo-regsvr"));
        // Accessibility is forced on so that the reader in ChannelNames can walk the program's
        // widgets. The caller's pairs are added to the program's environment.
        ASSERT_TRUE(m_session.StartProgram(
            environment +
            QList<QPair<QString, QString>>{{"QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1"}}))
            << m_session.Error().toStdString();
        m_main = m_session.MainWindow();
        // The main window is activated first, so the keys the tests send go to it.
        ASSERT_TRUE(m_session.Activate(m_main));
    }

    void Serve(const QByteArray& playlist) {
        QFile file(m_served + "/tv.m3u");
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // Each call overwrites tv.m3u, so the next fetch of the same address gets the new list.
        file.write("#EXTM3U\n" + playlist);
    }
    QString Address(const char* name) const {
        // Stream addresses on the same server. No files are written for these names; the tests
        // only compare them as addresses.
        return m_server->Url(QStringLiteral("/media/") + name);
    }

    // Waits until the program has shown a message holding this text (it writes each one),
    // then closes the box with Enter.
    bool Told(const QString& text) {
        // Polls up to 300 times at 100 ms, about 30 seconds. The half-second pause after that
        // gives the box time to come up before Enter is sent. If the text never came, Enter is not
        // sent and the result is false.
        for (int i = 0; i < 300 && !m_session.ProgramOutput().contains(text); ++i)
            QThread::msleep(100);
        QThread::msleep(500);
        return m_session.ProgramOutput().contains(text) && m_session.Keys({"Return"});
    }

    // Opens a File menu command by its mnemonic; the window with that title.
    qulonglong FileCommand(const QString& key, const QString& title) {
        // Each of the three tries activates the main window, opens File with Alt+F, presses the
        // mnemonic and waits 5 seconds for a window matching the title pattern. It returns that
        // window, or 0 after three misses.
        for (int attempt = 0; attempt < 3; ++attempt) {
            m_session.Activate(m_main);
            m_session.Keys({"alt+f", key});
            if (const qulonglong window = m_session.WaitForWindow(title, 5000)) return window;
        }
        return 0;
    }

    // Closes a window with Alt+F4 (again while the window manager was still moving the focus).
    void Close(qulonglong window, const QString& title) {
        // It stops trying as soon as no window matches the title. After each Alt+F4 it waits up to
        // 3 seconds for the window to go.
        for (int attempt = 0; attempt < 3 && !m_session.Windows(title).isEmpty(); ++attempt) {
            m_session.Activate(window);
            m_session.Keys({"alt+F4"});
            for (int i = 0; i < 30 && !m_session.Windows(title).isEmpty(); ++i)
                QThread::msleep(100);
        }
    }

    // The names the Channels List shows, as a screen reader reads them.
    QStringList ChannelNames() {
        qulonglong panel = 0;
        for (int attempt = 0; attempt < 5 && panel == 0; ++attempt) {
            m_session.ClickAt(m_main, kChannelsButton);
            panel = m_session.WaitForWindow("^Channels List$", 3000);
        }
        // EXPECT rather than ASSERT, because gtest's ASSERT cannot return from a function that
        // returns a value. The reader still runs and simply finds no cells.
        EXPECT_NE(panel, 0u) << "the Channels List did not open";
        QProcess reader;
        reader.setProcessEnvironment(m_session.Environment());
        // The reader gets the session's environment, so it reaches that desktop's accessibility
        // bus. It is given the program's name and the panel's title.
        reader.start("/usr/bin/python3", {ZENTAVO_ACCESSIBLE_TREE, "Zentavo", "Channels List"});
        reader.waitForFinished(60000);
        QStringList names;
        for (const QString& line : QString::fromUtf8(reader.readAllStandardOutput()).split('\n')) {
            const QStringList fields = line.split('\t');
            // Each output line holds tab-separated fields, with the role first and the name
            // second. Only cell lines with at least four fields count. For example, "table
            // cell\tAlpha One\t…\t…" adds "Alpha One".
            if (fields.size() >= 4 && fields[0].contains("cell")) names << fields[1];
        }
        // The panel is closed so that the next call opens it again and waits for a fresh window.
        Close(panel, "^Channels List$");
        return names;
    }

    // Rows of the program's catalogue file, fields joined by "|".
    QStringList Rows(const QString& sql) {
        CDaoDatabase db;
        // Each call opens its own connection to the file the running program uses, so the test
        // sees what the program has written by then.
        db.Open(m_session.ProgramFolder() + "/zentavo.dat", false, true,
                CatalogueConnectText(CataloguePassword()));
        CDaoRecordset recordset(&db);
        recordset.Open(sql);
        QStringList rows;
        for (; !recordset.IsEOF(); recordset.MoveNext()) {
            QStringList fields;
            for (int i = 0; i < recordset.GetFieldCount(); ++i)
                fields << recordset.GetFieldValue(i).toString();
            // For example, the fields "12" and "Beta" give the row "12|Beta".
            rows << fields.join('|');
        }
        return rows;
    }
    void Write(const QString& sql) {
        CDaoDatabase db;
        db.Open(m_session.ProgramFolder() + "/zentavo.dat", false, false,
                CatalogueConnectText(CataloguePassword()));
        db.Execute(sql);
    }

    CTempCatalogue m_catalogue;
    QString m_served;
    std::unique_ptr<CServerThread> m_server;
    CDesktopSession m_session;
    // Stays 0 until Launch finds the main window.
    qulonglong m_main = 0;
};

TEST_F(PlaylistDesktopTest, AddedRefreshedAndADeadServerChangesNothing) {
    Serve(Entry("Alpha One", Address("a.ts"), "a") + Entry("Beta Two", Address("b.ts"), "b") +
          Entry("Gamma Three", Address("c.ts"), "c"));
    Launch({});

    // "a" is the mnemonic of Add Playlist… in the File menu.
    const qulonglong add = FileCommand("a", "^Add Playlist$");
    ASSERT_NE(add, 0u) << "File → Add Playlist... did not open its dialog";
    // Types the address into the dialog's focused field, 10 ms per key. The name then defaults to
    // "tv", the file's name, which the expected message shows.
    ASSERT_TRUE(m_session.Do({"type", "--delay", "10", m_server->Url("/media/tv.m3u")}));
    ASSERT_TRUE(m_session.Keys({"Return"}));
    // All three entries are new to the sample catalogue.
    ASSERT_TRUE(Told("Playlist \"tv\" added: 3 stations (3 new, 0 already in the catalogue)."))
        << m_session.ProgramOutput().toStdString();
    QStringList names = ChannelNames();
    for (const char* name : {"Alpha One", "Beta Two", "Gamma Three"})
        EXPECT_TRUE(names.contains(name)) << name << " in " << names.join(", ").toStdString();

    // Beta's code is taken before the refresh, so the test can check that the favourite and the
    // history still point at it after the rename.
    const QString beta =
        Rows("SELECT StationSN FROM Station WHERE StationName='Beta Two'").value(0);
    Write("INSERT INTO MyFavourLink (FavourSN, StationSN) VALUES (1, '" + beta + "')");
    Write("INSERT INTO History (StationSN, StartTime) VALUES ('" + beta +
          "', '2026-12-01 20:00:00')");

    // One renamed, one gone, one new.
    Serve(Entry("Alpha One", Address("a.ts"), "a") + Entry("Beta Two HD", Address("b.ts"), "b") +
          Entry("Delta Four", Address("d.ts"), "d"));
    // Alpha stays, Beta keeps tvg-id "b" under a new name, Gamma is gone and Delta is new. That
    // gives the 1 new, 1 updated, 1 gone and 1 unchanged below.
    const qulonglong playlists = FileCommand("p", "^Playlists$");
    ASSERT_NE(playlists, 0u) << "File → Playlists... did not open its dialog";
    // Alt+N in the Playlists dialog starts the refresh that the message then reports.
    ASSERT_TRUE(m_session.Keys({"alt+n"}));
    ASSERT_TRUE(Told("Playlist \"tv\": 1 new, 1 updated, 1 gone (hidden), 1 unchanged."))
        << m_session.ProgramOutput().toStdString();
    Close(playlists, "^Playlists$");
    names = ChannelNames();
    for (const char* name : {"Alpha One", "Beta Two HD", "Delta Four"})
        EXPECT_TRUE(names.contains(name)) << name << " in " << names.join(", ").toStdString();
    for (const char* name : {"Beta Two", "Gamma Three"}) EXPECT_FALSE(names.contains(name)) << name;
    // The favourite follows the renamed station because the station kept its code.
    EXPECT_EQ(Rows("SELECT StationName FROM Station, MyFavourLink WHERE "
                   "Station.StationSN=MyFavourLink.StationSN"),
              QStringList{"Beta Two HD"});
    EXPECT_EQ(Rows("SELECT StationSN FROM History"), QStringList{beta});

    // The server goes: the refresh changes nothing and says so once.
    m_server->Stop();
    const qulonglong again = FileCommand("p", "^Playlists$");
    ASSERT_NE(again, 0u);
    ASSERT_TRUE(m_session.Keys({"alt+n"}));
    ASSERT_TRUE(Told("Playlist \"tv\": the server could not be reached"));
    // The failure is said once, counted over everything the program has written so far.
    EXPECT_EQ(m_session.ProgramOutput().count("Nothing was changed."), 1);
    Close(again, "^Playlists$");
    // The list is the one left by the successful refresh.
    EXPECT_EQ(ChannelNames(), names);
}

// A station plays on while its playlist is refreshed in the background: the refresh is due
// (older than its interval) and the program looks for due ones every two seconds.
TEST_F(PlaylistDesktopTest, TheAutomaticRefreshRunsWhileAStationPlaysOn) {
    QProcess ffmpeg;
    // Makes a 4-second 500 Hz MP3 in the served folder, which is then offered under /icy/.
    ffmpeg.start("ffmpeg",
                 {"-v", "error", "-y", "-f", "lavfi", "-i", "sine=frequency=500:duration=4", "-c:a",
                  "libmp3lame", "-b:a", "64k", m_served + "/radio.mp3"});
    ASSERT_TRUE(ffmpeg.waitForFinished(60000) && ffmpeg.exitCode() == 0);
    const QString radio = m_server->Url("/icy/radio.mp3");
    Serve(Entry("Radio Live", radio, "r") + Entry("News", Address("n.ts"), "n"));
    {
        CDaoDatabase db;
        db.Open(m_catalogue.Path(), false, false, CatalogueConnectText(CataloguePassword()));
        // The source is added straight to m_catalogue, so the program starts with it. Its refresh
        // interval is one hour.
        SourceRecord source;
        source.name = "Home";
        source.address = m_server->Url("/media/tv.m3u");
        source.refreshHours = 1;
        ASSERT_TRUE(CSourceUpdater(db).Add(source).Ok());
    }
    Launch({{"ZENTAVO_SOURCE_CHECK_MS", "2000"}});

    // A connection to the session's own bus, named "playlists".
    QDBusConnection bus = QDBusConnection::connectToBus(m_session.BusAddress(), "playlists");
    QDBusInterface player("org.mpris.MediaPlayer2.zentavo", "/org/mpris/MediaPlayer2",
                          "org.mpris.MediaPlayer2.Player", bus);
    QDBusInterface properties("org.mpris.MediaPlayer2.zentavo", "/org/mpris/MediaPlayer2",
                              "org.freedesktop.DBus.Properties", bus);
    const auto status = [&] {
        const QDBusReply<QDBusVariant> reply =
            properties.call("Get", "org.mpris.MediaPlayer2.Player", "PlaybackStatus");
        // A failed call gives an empty string, so the waits below go on until their deadlines.
        return reply.isValid() ? reply.value().variant().toString() : QString();
    };
    // MPRIS OpenUri starts the radio stream through the player.
    const QDBusMessage opened = player.call("OpenUri", radio);
    ASSERT_NE(opened.type(), QDBusMessage::ErrorMessage) << opened.errorMessage().toStdString();
    const QDeadlineTimer playing(30000);
    while (status() != "Playing" && !playing.hasExpired()) QThread::msleep(250);
    ASSERT_EQ(status(), "Playing") << m_session.ProgramOutput().toStdString();

    // The playlist changes and its last refresh is made old: the next look refreshes it.
    Serve(Entry("Radio Live", radio, "r") + Entry("News 24", Address("n.ts"), "n"));
    // Backdating the last refresh makes the source due at once under its one-hour interval.
    Write("UPDATE Source SET LastRefresh='2020-01-01T00:00:00Z'");
    const QDeadlineTimer refreshed(60000);
    bool playedThrough = true;
    // The catalogue is polled until "News 24" appears or 60 seconds pass. One poll that is not
    // Playing leaves playedThrough false for good.
    while (Rows("SELECT StationName FROM Station WHERE StationName='News 24'").isEmpty() &&
           !refreshed.hasExpired()) {
        playedThrough = playedThrough && status() == "Playing";
        QThread::msleep(250);
    }
    // Radio Live is unchanged and News keeps tvg-id "n" under a new name, giving 0 new and 1
    // updated.
    EXPECT_EQ(Rows("SELECT LastResult FROM Source"),
              QStringList{"Playlist \"Home\": 0 new, 1 updated, 0 gone (hidden), 1 unchanged."});
    EXPECT_TRUE(playedThrough) << "playback stopped during the refresh";
    // Two seconds is one more check interval after the refresh.
    QThread::msleep(2000);
    EXPECT_EQ(status(), "Playing");
    EXPECT_TRUE(ChannelNames().contains("News 24"));
    // Told relies on the program writing each message box's text, so the absence of that text
    // means no box was shown.
    EXPECT_FALSE(m_session.ProgramOutput().contains("Playlist \"Home\""))
        << "a background refresh opens no message box";
}

}  // namespace
