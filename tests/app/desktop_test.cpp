// The program as a user meets it on a desktop: keys, menus, windows above one another and
// where messages appear, with a window manager deciding focus and placement.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QThread>

#include "accessible_objects.h"
#include "support/catalogue_fixture.h"
#include "support/desktop_session.h"

namespace {

// Places in the main window's client area, in pixels.
constexpr QPoint kSearchButton{50, 98};
constexpr QPoint kChannelsButton{50, 227};
// The search dialog's simple-search button.
constexpr QPoint kSimpleSearchButton{260, 52};
// The Channels List's "add favorites" button.
constexpr QPoint kAddFavouritesButton{40, 430};

QString WindowIdText(qulonglong window) {
    return QStringLiteral("window id # 0x") + QString::number(window, 16);
}

class DesktopTest : public ::testing::Test {
protected:
    using WindowManager = CDesktopSession::WindowManager;

    void SetUp() override { Launch({}); }
    // A program given something to play on its command line gets the registration helper
    // beside it, which makes its players ready.
    void Launch(const QList<QPair<QString, QString>>& environment,
                WindowManager manager = WindowManager::Openbox,
                const QStringList& arguments = {}) {
        catalogue.FillSample();
        PrepareCatalogue();
        ASSERT_TRUE(session.Start(manager)) << session.Error().toStdString();
        ASSERT_TRUE(session.InstallProgram(ZENTAVO_PROGRAM, catalogue.Path()));
        if (!arguments.isEmpty()) {
            ASSERT_TRUE(LinkOrCopy(ZENTAVO_REGSVR,
                                   QDir(session.ProgramFolder()).filePath("zentavo-regsvr")));
        }
        ASSERT_TRUE(session.StartProgram(environment, arguments)) << session.Error().toStdString();
        main = session.MainWindow();
        if (manager != WindowManager::None) {
            ASSERT_TRUE(session.Activate(main));
        }
    }

    // What a test changes in the sample catalogue before the program gets its copy.
    virtual void PrepareCatalogue() {}

    bool Gone(const QString& title) {
        for (int i = 0; i < 50 && !session.Windows(title).isEmpty(); ++i) QThread::msleep(50);
        return session.Windows(title).isEmpty();
    }
    // Closes a window with Alt+F4, as its close box does. On a loaded machine the window
    // manager may still be moving the focus when the key arrives: then the key is pressed again.
    bool CloseWithKeys(qulonglong window, const QString& title) {
        for (int attempt = 0; attempt < 2; ++attempt) {
            if (!session.Activate(window) || !session.Keys({"alt+F4"})) return false;
            if (Gone(title)) return true;
        }
        return false;
    }
    // Waits until the program has shown the message with this text (it writes every message
    // it shows), then gives the box the time to take the focus.
    bool Told(const QString& text) {
        for (int i = 0; i < 150 && !session.ProgramOutput().contains(text); ++i)
            QThread::msleep(100);
        QThread::msleep(500);
        return session.ProgramOutput().contains(text);
    }

    CTempCatalogue catalogue;
    CDesktopSession session;
    qulonglong main = 0;
};

TEST_F(DesktopTest, EnterPressesTheFocusedButtonAndEscapeEndsTheProgram) {
    // At start the left column's first button, Browse, has the focus.
    ASSERT_TRUE(session.Keys({"Return"}));
    EXPECT_NE(session.WaitForWindow("^Channels Quick Browse$"), 0u) << "Enter pressed Browse";
    EXPECT_FALSE(session.WaitForExit(300)) << "Enter on a button does not end the program";
    ASSERT_TRUE(session.Keys({"Escape"}));
    ASSERT_TRUE(Gone("^Channels Quick Browse$"));

    // Tab goes on down the column: the fifth button is Channels.
    ASSERT_TRUE(session.Keys({"Tab", "Tab", "Tab", "Tab", "Return"}));
    const qulonglong panel = session.WaitForWindow("^Channels List$");
    ASSERT_NE(panel, 0u) << "Enter pressed Channels";
    EXPECT_FALSE(session.WaitForExit(300));
    ASSERT_TRUE(CloseWithKeys(panel, "^Channels List$"));  // the panel's close box

    // Escape in the main window still ends the program.
    ASSERT_TRUE(session.Activate(main));
    ASSERT_TRUE(session.Keys({"Escape"}));
    ASSERT_TRUE(session.WaitForExit());
    EXPECT_EQ(session.ExitCode(), 0);
}

TEST_F(DesktopTest, TheWelcomeLinksFollowTheButtonsInTheTabOrderAndMenusOpenWithTheirKeys) {
    // From Browse, the first of the seven buttons, Tab reaches the welcome page's help link
    // and then its first download link.
    QStringList keys(7, QStringLiteral("Tab"));
    keys << "Return"
         << "Tab"
         << "space";
    ASSERT_TRUE(session.Keys(keys));
    for (int i = 0; i < 50 && session.OpenedAddresses().size() < 2; ++i) QThread::msleep(50);
    EXPECT_EQ(session.OpenedAddresses().join(" "),
              "http://127.0.0.1:9/kvo/kvo_faq.html http://127.0.0.1:9/kvo/kvo_download_real.html");

    // Alt+H: Help > About.
    ASSERT_TRUE(session.Keys({"alt+h", "Down", "Down", "Return"}));
    ASSERT_NE(session.WaitForWindow("^About Zentavo$"), 0u);
    ASSERT_TRUE(session.Keys({"Escape"}));
    ASSERT_TRUE(Gone("^About Zentavo$"));

    // F10 opens File; its last item is Exit.
    ASSERT_TRUE(session.Activate(main));
    ASSERT_TRUE(session.Keys({"F10", "Up", "Return"}));
    ASSERT_TRUE(session.WaitForExit());
    EXPECT_EQ(session.ExitCode(), 0);
}

TEST_F(DesktopTest, PanelsStayAboveTheMainWindowAndMessagesAppearWhereTheUserLooks) {
    EXPECT_FALSE(session.Property(main, "_NET_WM_STATE").contains("MODAL"));
    // The window's class is the one the desktop entry names, so that docks match the two.
    QFile entry(QStringLiteral(ZENTAVO_DESKTOP_ENTRY));
    ASSERT_TRUE(entry.open(QIODevice::ReadOnly));
    const QString startupClass =
        QRegularExpression("^StartupWMClass=(.+)$", QRegularExpression::MultilineOption)
            .match(QString::fromUtf8(entry.readAll()))
            .captured(1);
    EXPECT_EQ(session.Property(main, "WM_CLASS"), "\"zentavo\", \"" + startupClass + "\"");

    ASSERT_TRUE(session.ClickAt(main, kChannelsButton));
    const qulonglong panel = session.WaitForWindow("^Channels List$");
    ASSERT_NE(panel, 0u);
    EXPECT_EQ(session.Property(panel, "WM_TRANSIENT_FOR"), WindowIdText(main));
    // A click on the disabled main window leaves the panel above it.
    ASSERT_TRUE(session.ClickAt(main, {600, 300}));
    const QList<qulonglong> stacking = session.Stacking();
    EXPECT_GT(stacking.indexOf(panel), stacking.indexOf(main));
    ASSERT_TRUE(CloseWithKeys(panel, "^Channels List$"));

    // A search without a match is told over the search dialog, not over the hidden list.
    ASSERT_TRUE(session.ClickAt(main, kSearchButton));
    const qulonglong search = session.WaitForWindow("^Search Channels$");
    ASSERT_NE(search, 0u);
    ASSERT_TRUE(session.Activate(search));
    ASSERT_TRUE(session.Do({"type", "--delay", "30", "no such station"}));
    ASSERT_TRUE(session.ClickAt(search, kSimpleSearchButton));
    qulonglong box = 0;
    for (int i = 0; i < 100 && box == 0; ++i) {
        for (qulonglong window : session.Windows("^Zentavo$"))
            if (window != main) box = window;
        QThread::msleep(50);
    }
    ASSERT_NE(box, 0u) << session.ProgramOutput().toStdString();
    EXPECT_TRUE(session.ProgramOutput().contains("Not found matched records, please try again!"))
        << session.ProgramOutput().toStdString();
    EXPECT_EQ(session.Property(box, "WM_TRANSIENT_FOR"), WindowIdText(search));
    EXPECT_TRUE(session.Geometry(search).contains(session.Geometry(box).center()));
    // A message is neither minimised nor maximised: its hints offer neither (the second
    // field of the Motif hints, the functions, has no minimise 0x8 or maximise 0x10 bit), and
    // the window manager allows no maximising. (Openbox keeps its minimise button on every
    // dialog whatever the hints say.)
    const QStringList motif = session.Property(box, "_MOTIF_WM_HINTS").split(", ");
    ASSERT_GE(motif.size(), 2);
    EXPECT_EQ(motif[1].toUInt(nullptr, 16) & 0x18u, 0u) << motif.join(", ").toStdString();
    const QString actions = session.Property(box, "_NET_WM_ALLOWED_ACTIONS");
    EXPECT_FALSE(actions.contains("MAXIMIZE")) << actions.toStdString();
    ASSERT_TRUE(session.Keys({"Return"}));
    ASSERT_TRUE(session.Activate(search));
    ASSERT_TRUE(session.Keys({"Escape"}));
    ASSERT_TRUE(Gone("^Search Channels$"));
}

// What is wrong with a shot of the maximised main window; empty when nothing is.
QStringList MaximisedPictureFaults(const QImage& shot) {
    if (shot.width() <= 1000 || shot.height() <= 800)
        return {QStringLiteral("the shot is %1 x %2").arg(shot.width()).arg(shot.height())};
    QStringList faults;
    // Below the picture's 452 rows the left column goes on as its last row, with no second
    // header strip.
    for (int y : {500, 700, shot.height() - 60}) {
        if (shot.pixelColor(50, y) != shot.pixelColor(50, 451))
            faults << QStringLiteral("the left column differs at row %1").arg(y);
    }
    // The control bar runs on under the whole screen, as its last column.
    const int barRow = shot.height() - 17;
    if (shot.pixelColor(shot.width() - 20, barRow) != shot.pixelColor(105 + 299, barRow))
        faults << QStringLiteral("the control bar does not run on to the right");
    if (shot.pixelColor(shot.width() - 20, barRow) == shot.pixelColor(50, barRow))
        faults << QStringLiteral("the control bar's row is the left column's colour");
    return faults;
}

TEST_F(DesktopTest, AMaximisedWindowContinuesItsPictureAndItsControlBar) {
    const QRect before = session.Geometry(main);
    // A double click on the title bar maximises.
    ASSERT_TRUE(session.Do({"mousemove", QString::number(before.center().x()),
                            QString::number(before.top() - 8), "click", "--repeat", "2", "--delay",
                            "80", "1"}));
    // The window manager resizes the window first; the program paints it at its new size when
    // it gets to it, which a slower build does later: the picture is waited for, not a time.
    QStringList faults{QStringLiteral("no shot taken")};
    for (int i = 0; i < 100 && !faults.isEmpty(); ++i) {
        if (i > 0) QThread::msleep(100);
        faults = MaximisedPictureFaults(session.Shot(main));
    }
    EXPECT_TRUE(faults.isEmpty()) << faults.join("; ").toStdString();
}

// A station deleted from its right-click menu leaves nothing selected, so "add favorites"
// asks for a station instead of adding the row that moved up; the arrow keys and Enter then
// play the row they select.
TEST_F(DesktopTest, AfterDeletingAStationTheButtonsAskAndTheKeysPlayTheRowTheySelect) {
    ASSERT_TRUE(session.ClickAt(main, kChannelsButton));
    const qulonglong panel = session.WaitForWindow("^Channels List$");
    ASSERT_NE(panel, 0u);
    ASSERT_TRUE(session.Activate(panel));
    const auto firstRow = [&](const QString& button) {
        return session.Do(
            {"mousemove", "--window", QString::number(panel), "60", "70", "click", button});
    };
    // Delete is the item above the last one (Guide); Enter confirms.
    ASSERT_TRUE(firstRow("3"));
    QThread::msleep(500);
    ASSERT_TRUE(session.Keys({"Up", "Up", "Return"}));
    ASSERT_TRUE(Told("Are you sure you want to delete station"))
        << session.ProgramOutput().toStdString();
    ASSERT_TRUE(session.Keys({"Return"}));
    QThread::msleep(500);

    ASSERT_TRUE(session.ClickAt(panel, kAddFavouritesButton));
    ASSERT_TRUE(Told("Please select a station to add to My Favorite!"))
        << session.ProgramOutput().toStdString();
    ASSERT_TRUE(session.Keys({"Return"}));
    QThread::msleep(300);
    EXPECT_FALSE(session.ProgramOutput().contains("Succeed to add channel"));

    ASSERT_TRUE(firstRow("1"));
    ASSERT_TRUE(session.Keys({"Down", "Return"}));
    EXPECT_TRUE(Gone("^Channels List$")) << "Enter did not play the selected station";
}

// No window manager moves a window back onto the screen here: where the program puts its
// windows is where they are.
class BareDesktopTest : public DesktopTest {
protected:
    void SetUp() override { Launch({}, WindowManager::None); }
};

// With the main window at the top of the screen, the Channels List (taller than it) still
// opens wholly on the screen.
TEST_F(BareDesktopTest, TheChannelsListOpensWhollyOnTheScreen) {
    ASSERT_TRUE(session.Do({"windowmove", QString::number(main), "0", "10"}));
    for (int i = 0; i < 50 && session.Geometry(main).top() != 10; ++i) QThread::msleep(50);
    ASSERT_EQ(session.Geometry(main).top(), 10);
    ASSERT_TRUE(session.ClickAt(main, kChannelsButton));
    const qulonglong panel = session.WaitForWindow("^Channels List$");
    ASSERT_NE(panel, 0u);
    const QRect place = session.Geometry(panel);
    EXPECT_TRUE(QRect(0, 0, 1280, 1024).contains(place))
        << place.x() << "," << place.y() << " " << place.width() << "x" << place.height();
}

// The program with its accessibility tree always offered, read as a screen reader reads it
// (AT-SPI, whose bus the session's own bus starts).
class AccessibleDesktopTest : public DesktopTest {
protected:
    void SetUp() override { Launch({{"QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1"}}); }

    QMap<QString, QStringList> ReadTree(const QString& window = "Zentavo") {
        return ReadAccessibleTree(session, window);
    }
    QList<QStringList> ReadObjects(const QString& window) {
        return ReadAccessibleObjects(session, window);
    }
    static QString Keys(const QMap<QString, QStringList>& tree) {
        return QStringList(tree.keys()).join(" | ");
    }
    // The number of rows of the Channels List's station table, as a screen reader counts them.
    int ListedStations() {
        const QMap<QString, QStringList> tree = ReadTree("Channels List");
        const QString rows = tree.value("table: Stations").value(1);
        EXPECT_TRUE(rows.startsWith("rows=")) << Keys(tree).toStdString();
        return rows.mid(5).toInt();
    }
};

// Each skinned button is read by its visible label and described by its tooltip; the slider
// is the volume and tells its value.
TEST_F(AccessibleDesktopTest, ButtonsAndTheSliderReadAsTheyShow) {
    const QMap<QString, QStringList> tree = ReadTree();
    const struct {
        const char* object;
        const char* description;
    } expected[] = {
        {"push button: Browse", "Click to browse a channel to watch"},
        {"push button: Search", "Click to search a channel to watch"},
        {"push button: Favourites", "Favorite Channels"},
        {"push button: History", "Channels watched before"},
        {"push button: Channels", "Click to select a channel to watch"},
        {"push button: Update", "Live update"},
        {"push button: Help", "Help"},
        {"push button: Play", "Play the media"},
        {"push button: Pause", "Pause the media"},
        {"push button: Stop", "Stop the media"},
        {"push button: Mute", "mute"},
        {"slider: Volume", "50%"},
    };
    for (const auto& e : expected) {
        SCOPED_TRACE(e.object);
        ASSERT_TRUE(tree.contains(e.object)) << Keys(tree).toStdString();
        EXPECT_EQ(tree[e.object][0], e.description);
    }
    EXPECT_EQ(tree["slider: Volume"][1].toDouble(), 50.0);
}

// Search by keys alone: Enter in the keyword field searches, the result is listed, Escape
// closes the list, and Channels then lists every station again (not the result). The station
// codes' column is not shown, and a screen reader is not told it is.
TEST_F(AccessibleDesktopTest, AfterASearchChannelsListsEveryStationAndEscapeClosesTheList) {
    // From Browse: Tab to Search; Enter in its keyword field runs the search.
    ASSERT_TRUE(session.Keys({"Tab", "Return"}));
    ASSERT_NE(session.WaitForWindow("^Search Channels$"), 0u);
    ASSERT_TRUE(session.Do({"type", "--delay", "30", "Radio"}));
    ASSERT_TRUE(session.Keys({"Return"}));
    qulonglong panel = session.WaitForWindow("^Channels List$");
    ASSERT_NE(panel, 0u) << session.ProgramOutput().toStdString();
    EXPECT_EQ(ListedStations(), 2);  // Radio O'Brien, Schön Radio
    ASSERT_TRUE(session.Activate(panel));
    ASSERT_TRUE(session.Keys({"Escape"}));
    ASSERT_TRUE(Gone("^Channels List$")) << "Escape closes the list";

    // The focus is back on Search: three more Tabs reach Channels.
    ASSERT_TRUE(session.Activate(main));
    ASSERT_TRUE(session.Keys({"Tab", "Tab", "Tab", "Return"}));
    panel = session.WaitForWindow("^Channels List$");
    ASSERT_NE(panel, 0u);
    int rows = -1;
    int codes = 0;
    for (const QStringList& object : ReadObjects("Channels List")) {
        if (object[0] == "table" && object[1] == "Stations") rows = object[3].mid(5).toInt();
        // The codes (S1...) are the program's: never shown, and not said to be.
        if (object[0] == "table cell" && QRegularExpression("^S\\d$").match(object[1]).hasMatch()) {
            ++codes;
            EXPECT_FALSE(object[4].contains("showing")) << object.join(" ").toStdString();
        }
    }
    EXPECT_EQ(rows, 4);
    EXPECT_EQ(codes, 4) << "a cell of each row's code";
}

// What a screen reader reads: the Search dialog's fields by their labels, its two buttons by
// the search each runs, the tree of Quick Browse and the welcome page's links as links.
TEST_F(AccessibleDesktopTest, SearchFieldsTheTreeAndTheLinksAreNamed) {
    const QMap<QString, QStringList> window = ReadTree();
    EXPECT_TRUE(window.contains("status bar: Zentavo")) << Keys(window).toStdString();
    EXPECT_TRUE(window.contains("link: Click here for help")) << Keys(window).toStdString();

    ASSERT_TRUE(session.Keys({"Tab", "Return"}));
    ASSERT_NE(session.WaitForWindow("^Search Channels$"), 0u);
    const QMap<QString, QStringList> search = ReadTree("Search Channels");
    for (const char* object :
         {"text: Keyword", "text: Station Name", "combo box: Country", "combo box: Quality",
          "combo box: Language", "push button: Search by keyword", "push button: Advanced search",
          "push button: Close"})
        EXPECT_TRUE(search.contains(object)) << object << " in " << Keys(search).toStdString();
    ASSERT_TRUE(session.Keys({"Escape"}));
    ASSERT_TRUE(Gone("^Search Channels$"));

    ASSERT_TRUE(session.Activate(main));
    ASSERT_TRUE(session.Keys({"shift+Tab", "Return"}));  // back to Browse
    ASSERT_NE(session.WaitForWindow("^Channels Quick Browse$"), 0u);
    const QMap<QString, QStringList> browse = ReadTree("Channels Quick Browse");
    EXPECT_TRUE(browse.contains("tree table: Channels by country, genre, language and type") ||
                browse.contains("tree: Channels by country, genre, language and type"))
        << Keys(browse).toStdString();
    ASSERT_TRUE(session.Keys({"Escape"}));
    ASSERT_TRUE(Gone("^Channels Quick Browse$"));
}

// The items that can be ticked read as check boxes, ticked or not, and follow a tick.
TEST_F(AccessibleDesktopTest, TheMenuItemsThatCanBeTickedReadAsCheckBoxes) {
    QMap<QString, QStringList> tree;
    const auto readOpenMenu = [&] {
        for (int attempt = 0; attempt < 10; ++attempt) {
            tree = ReadTree();
            if (tree.value("check box: Always On Top").value(2).contains("showing")) return true;
            QThread::msleep(200);
        }
        return false;
    };
    ASSERT_TRUE(session.Keys({"F10"}));
    ASSERT_TRUE(readOpenMenu()) << Keys(tree).toStdString();
    EXPECT_TRUE(tree.contains("check box: Record")) << Keys(tree).toStdString();
    EXPECT_FALSE(tree["check box: Always On Top"][2].contains("checked"));
    // From the menu's first item, up past Exit to Always On Top, and tick it.
    ASSERT_TRUE(session.Keys({"Up", "Up", "Return"}));

    ASSERT_TRUE(session.Activate(main));
    ASSERT_TRUE(session.Keys({"F10"}));
    ASSERT_TRUE(readOpenMenu()) << Keys(tree).toStdString();
    EXPECT_TRUE(tree["check box: Always On Top"][2].contains("checked"));
    ASSERT_TRUE(session.Keys({"Escape"}));
}

// Every station's address answers nothing: a play stays at "Contacting..." long enough to be
// heard.
class AnnouncingDesktopTest : public AccessibleDesktopTest {
protected:
    void PrepareCatalogue() override {
        ASSERT_TRUE(m_silent.listen(QHostAddress::LocalHost));
        catalogue.Execute(QStringLiteral("UPDATE Station SET StreamURL='http://127.0.0.1:%1/'")
                              .arg(m_silent.serverPort()));
    }

    QTcpServer m_silent;  // its connections wait in the backlog, never answered
};

// The status line is a status bar, and a screen reader is told of each change of it.
TEST_F(AnnouncingDesktopTest, TheStatusLineIsAStatusBarWhoseChangesAreAnnounced) {
    EXPECT_TRUE(ReadTree().contains("status bar: Zentavo"));
    // The player is made ready by the registration helper beside the program.
    ASSERT_TRUE(
        LinkOrCopy(ZENTAVO_REGSVR, QDir(session.ProgramFolder()).filePath("zentavo-regsvr")));
    QProcess listener;
    listener.setProcessEnvironment(session.Environment());
    listener.start("/usr/bin/python3",
                   {ZENTAVO_ACCESSIBLE_TREE, "Zentavo", "Zentavo", "--listen", "20"});
    ASSERT_TRUE(listener.waitForStarted());
    QString heard;
    for (int i = 0; i < 600 && !heard.contains("listening"); ++i) {
        listener.waitForReadyRead(100);
        heard += QString::fromUtf8(listener.readAllStandardOutput());
    }
    ASSERT_TRUE(heard.contains("listening")) << heard.toStdString();
    ASSERT_TRUE(session.Activate(main));
    // Browse, then four Tabs to Channels; the list takes the keys: the first row plays.
    ASSERT_TRUE(session.Keys({"Tab", "Tab", "Tab", "Tab", "Return"}));
    ASSERT_NE(session.WaitForWindow("^Channels List$"), 0u);
    ASSERT_TRUE(session.Keys({"Down", "Return"}));
    listener.waitForFinished(40000);
    heard += QString::fromUtf8(listener.readAllStandardOutput());
    EXPECT_TRUE(
        QRegularExpression("announced\tstatus bar\t[^\n]*, (Contacting|Connecting|Buffering)")
            .match(heard)
            .hasMatch())
        << heard.toStdString() << session.ProgramOutput().toStdString();
}

// A clip plays from the command line.
class PlayingDesktopTest : public DesktopTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_media.isValid());
        const QString clip = m_media.filePath("blue.wmv");
        ASSERT_EQ(QProcess::execute("ffmpeg", {"-v", "error", "-y", "-f", "lavfi", "-i",
                                               "color=c=blue:size=320x240:rate=25:duration=120",
                                               "-c:v", "wmv2", clip}),
                  0);
        Launch({}, WindowManager::Openbox, {clip});
    }

    // The window that covers the whole screen, or 0.
    qulonglong FullScreenWindow() {
        for (qulonglong window : session.Stacking())
            if (session.Geometry(window).size() == QSize(1280, 1024)) return window;
        return 0;
    }
    bool WaitForFullScreen(bool on) {
        for (int i = 0; i < 100 && (FullScreenWindow() != 0) != on; ++i) QThread::msleep(100);
        return (FullScreenWindow() != 0) == on;
    }

    QTemporaryDir m_media;
};

// F11 shows the picture full screen; Escape leaves full screen without ending the program, and
// F11 works again after it (before, the second time the keys reached no window, and then a
// plain window came). F11 and F to return, and F from the picture, are tried in the window's
// own test.
TEST_F(PlayingDesktopTest, F11ShowsThePictureFullScreenAndEscapeLeavesIt) {
    // F11 waits for a picture: the clip has begun to play once it shows in the window.
    for (int i = 0; i < 300 && ShareOfColour(session.Shot(main), qRgb(0, 0, 0xFF), 40) < 0.2; ++i)
        QThread::msleep(100);
    for (int time = 1; time <= 3; ++time) {
        SCOPED_TRACE(time);
        ASSERT_TRUE(session.Keys({"F11"}));
        ASSERT_TRUE(WaitForFullScreen(true)) << session.ProgramOutput().toStdString();
        ASSERT_TRUE(session.Keys({"Escape"}));
        ASSERT_TRUE(WaitForFullScreen(false));
        EXPECT_FALSE(session.WaitForExit(500)) << "Escape in full screen only leaves it";
    }
}

// The desktop's media keys say Quit while a message box is up: the box goes and the program
// ends (before, the window closed and the program lived on behind the box).
TEST_F(DesktopTest, MediaControlQuitEndsTheProgramWhileAMessageIsUp) {
    ASSERT_TRUE(session.Keys({"Tab", "Return"}));
    ASSERT_NE(session.WaitForWindow("^Search Channels$"), 0u);
    ASSERT_TRUE(session.Do({"type", "--delay", "30", "no such station"}));
    ASSERT_TRUE(session.Keys({"Return"}));
    ASSERT_TRUE(Told("Not found matched records, please try again!"))
        << session.ProgramOutput().toStdString();
    QProcess call;
    call.setProcessEnvironment(session.Environment());
    call.start("gdbus",
               {"call", "--session", "--dest", "org.mpris.MediaPlayer2.zentavo", "--object-path",
                "/org/mpris/MediaPlayer2", "--method", "org.mpris.MediaPlayer2.Quit"});
    ASSERT_TRUE(call.waitForFinished(20000));
    EXPECT_EQ(call.exitCode(), 0) << call.readAllStandardError().toStdString();
    ASSERT_TRUE(session.WaitForExit(15000)) << "the program lives on after Quit";
    EXPECT_EQ(session.ExitCode(), 0);
}

// Tab brings a clear mark to the dark skinned buttons: a ring in a light colour all round.
TEST_F(DesktopTest, TheFocusedSkinnedButtonShowsAClearRing) {
    const QRect searchButton(11, 89, 80, 18);
    const auto ringShare = [&] {
        return ShareOfColour(session.Shot(main).copy(searchButton), qRgb(0xFF, 0xD4, 0x00), 40);
    };
    const double before = ringShare();
    ASSERT_TRUE(session.Keys({"Tab"}));  // from Browse to Search
    double after = 0;
    for (int i = 0; i < 20 && (after = ringShare()) - before < 0.08; ++i) QThread::msleep(100);
    EXPECT_GT(after - before, 0.08) << "the ring covers " << after << " of the button";
}

class DesktopAtTwiceTheScaleTest : public DesktopTest {
protected:
    void SetUp() override { Launch({{"QT_SCALE_FACTOR", "2"}}); }
};

// The share of the drawing's pixels in `part` (not of the key colour) that the screenshot
// shows unchanged at `origin`.
double ShownAsDrawn(const QImage& shot, QPoint origin, const QImage& drawing, const QRect& part) {
    int opaque = 0;
    int same = 0;
    for (int y = part.top(); y <= part.bottom(); ++y) {
        for (int x = part.left(); x <= part.right(); ++x) {
            if (drawing.pixel(x, y) == qRgb(255, 0, 255)) continue;
            ++opaque;
            same += shot.pixel(origin + QPoint(x, y)) == drawing.pixel(x, y) ? 1 : 0;
        }
    }
    return opaque < 200 ? 0 : double(same) / opaque;
}

QImage SkinDrawing(const char* name) {
    return QImage(QStringLiteral(ZENTAVO_SKIN_BITMAPS "/") + QLatin1String(name))
        .convertToFormat(QImage::Format_RGB32);
}

// At scale 2 a button and the control bar show the skin's drawing at twice the size, pixel
// for pixel, not its small drawing blown up.
TEST_F(DesktopAtTwiceTheScaleTest, ButtonsAndTheControlBarShowTheirDrawingAtTwiceTheSize) {
    const QImage browse = SkinDrawing("235@2x.bmp");
    ASSERT_EQ(browse.size(), QSize(160, 36));
    // The button's place, in device pixels; on a loaded machine the first shots may come
    // before the window is painted.
    const QPoint browseOrigin(2 * 11, 2 * 46);
    QImage shot;
    for (int i = 0; i < 20; ++i) {
        shot = session.Shot(main).convertToFormat(QImage::Format_RGB32);
        if (shot.width() >= 2 * 500 &&
            ShownAsDrawn(shot, browseOrigin, browse, browse.rect()) > 0.9)
            break;
        QThread::msleep(250);
    }
    ASSERT_GE(shot.width(), 2 * 500);
    EXPECT_GT(ShownAsDrawn(shot, browseOrigin, browse, browse.rect()), 0.9);
    // Both ends of the volume slider's well, beside the slider and the buttons on the bar.
    const QImage bar = SkinDrawing("136@2x.bmp");
    ASSERT_EQ(bar.size(), QSize(600, 70));
    const QPoint barOrigin(2 * 105, shot.height() - 70);
    EXPECT_GT(ShownAsDrawn(shot, barOrigin, bar, QRect(2 * 132, 2 * 5, 2 * 8, 2 * 24)), 0.9);
    EXPECT_GT(ShownAsDrawn(shot, barOrigin, bar, QRect(2 * 230, 2 * 5, 2 * 4, 2 * 24)), 0.9);
}

}  // namespace
