/*
 * Drives the transport bar dialog against recording doubles: a player screen that logs each call
 * it gets, a prompt recorder and a temporary catalogue database. Each test writes the shared
 * playback state directly, then calls the bar's timer tick or a command. It then checks which
 * buttons are shown or enabled, what the screen was asked to do and what the user was told. The
 * last two tests cover how the on-now text is chosen from the stream title or the guide.
 */
#include <gtest/gtest.h>

#include <QTest>

#include "catalogue/catalogue_settings.h"
#include "catalogue/client_db_manager.h"
#include "platform/launcher.h"
#include "platform/machine_store.h"
#include "platform/user_prompt.h"
#include "playback/transport_bar_dlg.h"
#include "player_screen_double.h"
#include "settings/app_settings.h"
#include "settings/player_repair.h"
#include "skin/skin_button.h"
#include "skin/skin_slider.h"
#include "skin/text_label.h"
#include "support/catalogue_fixture.h"
#include "support/guide_fixture.h"

namespace {

// Members are built in declaration order: the catalogue path feeds the database manager, settings
// feed the player repair, and the bar takes the screen, database, repair and prompt, so it must
// stay last.
class TransportBarTest : public ::testing::Test {
protected:
    TransportBarTest() {
        // The check reads the fixture's flag at each call, so a test can flip connected before
        // issuing Play.
        bar.SetConnectionCheck([this] { return connected; });
        bar.resize(300, 35);
        bar.show();
    }

    bool Shown(int command) { return !bar.Button(command)->isHidden(); }
    bool Enabled(int command) { return bar.Button(command)->isEnabled(); }
    void SetStream(int playerType, bool videoShown, bool idle) {
        bar.State().m_nPlayerType = playerType;
        bar.State().m_bVideoShown = videoShown;
        bar.State().m_bIdle = idle;
    }

    bool connected = true;
    CTempCatalogue catalogue;
    CPromptRecorder prompt;
    CClientDBManager db{catalogue.Path(), CataloguePassword(), prompt};
    CMachineStore store;
    CLaunchRecorder launcher;
    CAppSettings settings{store, launcher};
    CPlayerRepair repair{settings, prompt};
    CPlayerScreenDouble screen;
    CTransportBarDlg bar{screen, db, repair, prompt};
};

TEST_F(TransportBarTest, StartsIdleWithTheVolumeLabelShowingTheSliderAtFifty) {
    EXPECT_TRUE(Shown(kCmdPlay) && Enabled(kCmdPlay));
    EXPECT_FALSE(Shown(kCmdPause));
    EXPECT_TRUE(Shown(kCmdStop) && !Enabled(kCmdStop));
    EXPECT_TRUE(Shown(kCmdMute));
    EXPECT_FALSE(Shown(kCmdSound));
    EXPECT_EQ(bar.VolumeSlider()->value(), 50);
    // The label is read only after one tick, which sets it from the slider's value of 50.
    bar.OnTimerTick();
    EXPECT_EQ(bar.VolumeLabel()->text(), "50");
    EXPECT_EQ(bar.Button(kCmdSound)->text(), "Switch on volumne");
    EXPECT_EQ(bar.Button(kCmdMute)->text(), "Switch off the volume");

    const CTextLabel& label = *bar.VolumeLabel();
    EXPECT_EQ(label.Description().face, "Lucida Sans");
    EXPECT_EQ(label.LabelFont().pixelSize(), 10);  // 8 points
    EXPECT_EQ(label.TextColour(), label.palette().color(QPalette::WindowText));
    EXPECT_FALSE(label.IsTransparent()) << "drawn on the button face";
    EXPECT_EQ(bar.VolumeSlider()->pageStep(), 20) << "a fifth of the range, as a track bar";
}

TEST_F(TransportBarTest, TimerAppliesTheLookOfThePlaybackState) {
    struct Case {
        int type;
        bool shown, idle;
        bool play, pause, pauseEnabled, stopEnabled;
        const char* screenCall;
    };
    // A stream that is not idle but whose video is not yet shown counts as connecting and brings
    // up screen page 4. An idle stream brings back Play and the welcome page.
    const Case cases[] = {
        {1, true, false, false, true, true, true, nullptr},  // playing: either player pauses
        {2, true, false, false, true, true, true, nullptr},
        {1, false, false, false, true, true, true, "page 4"},  // connecting
        {2, false, false, false, true, true, true, "page 4"},
        {1, false, true, true, false, false, false, "welcome"},  // nothing playing
    };
    for (const Case& c : cases) {
        // Each row starts from the opposite of the idle look, with Pause shown and Play hidden, so
        // a row passes only if the tick itself sets the buttons.
        bar.State().m_nUiState = 0;
        bar.Button(kCmdPlay)->hide();
        bar.Button(kCmdPause)->show();
        screen.calls.clear();
        SetStream(c.type, c.shown, c.idle);
        bar.OnTimerTick();
        SCOPED_TRACE(testing::Message()
                     << "type " << c.type << " shown " << c.shown << " idle " << c.idle);
        EXPECT_EQ(Shown(kCmdPlay), c.play);
        EXPECT_EQ(Shown(kCmdPause), c.pause);
        if (c.pause) {
            EXPECT_EQ(Enabled(kCmdPause), c.pauseEnabled);
        }
        EXPECT_EQ(Enabled(kCmdStop), c.stopEnabled);
        // With no expected call the lookup uses "-", so the check reduces to expecting nothing of
        // that name.
        EXPECT_EQ(screen.calls.contains(c.screenCall ? c.screenCall : "-"),
                  c.screenCall != nullptr);
    }
    // The last row left the stream idle, so a second tick must not ask for the welcome page again.
    screen.calls.clear();
    bar.OnTimerTick();  // the same state again changes nothing
    EXPECT_FALSE(screen.calls.contains("welcome"));
}

TEST_F(TransportBarTest, VolumeFollowsTheSliderButNotWhileMuted) {
    // Player 1 is marked as created; the volume and mute calls checked below are logged against
    // player 1.
    screen.created[1] = true;
    SetStream(1, true, false);
    bar.VolumeSlider()->setValue(70);
    bar.OnTimerTick();
    EXPECT_EQ(bar.VolumeLabel()->text(), "70");
    EXPECT_TRUE(screen.calls.contains("volume 1 70"));

    bar.OnCommand(kCmdMute);
    EXPECT_TRUE(screen.calls.contains("mute 1 on"));
    EXPECT_TRUE(Shown(kCmdSound));
    EXPECT_FALSE(Shown(kCmdMute));
    screen.calls.clear();
    bar.VolumeSlider()->setValue(30);
    bar.OnTimerTick();
    EXPECT_EQ(bar.VolumeLabel()->text(), "70");
    EXPECT_FALSE(screen.calls.contains("volume 1 30"));

    // Unmuting lets the next tick apply the slider's current 30 rather than the 70 kept during the
    // mute.
    bar.OnCommand(kCmdSound);
    bar.OnTimerTick();
    EXPECT_EQ(bar.VolumeLabel()->text(), "30");
    EXPECT_TRUE(screen.calls.contains("volume 1 30"));
    EXPECT_TRUE(Shown(kCmdMute));
}

TEST_F(TransportBarTest, PlayerMuteStateIsBroughtInLineAtEachTick) {
    screen.created[2] = true;
    SetStream(2, true, false);
    screen.muted = true;  // the player was muted behind the bar's back
    // The screen reports muted while the bar is not, so the tick switches the player's mute off to
    // match the bar.
    bar.OnTimerTick();
    EXPECT_TRUE(screen.calls.contains("mute 2 off"));
    EXPECT_TRUE(Shown(kCmdMute));
}

TEST_F(TransportBarTest, PlayNeedsAConnectionAndASelection) {
    connected = false;
    bar.OnCommand(kCmdPlay);
    EXPECT_EQ(prompt.Texts(), QStringList({"Failed to connect to Internet. Please check your "
                                           "Internet connection and then try again"}));
    connected = true;
    // The prompt log is cleared so that only the second attempt's message is checked. No selection
    // source is set, so Play asks for a channel.
    prompt.Clear();
    bar.OnCommand(kCmdPlay);
    EXPECT_EQ(prompt.Texts(), QStringList({"Please select a channel to play!"}));
    EXPECT_TRUE(Shown(kCmdPlay));
}

TEST_F(TransportBarTest, PlayOnAPausedStreamResumesItWithoutAskingTheSelection) {
    bool asked = false;
    // The source records whether it was called, showing that resuming a paused stream never asks
    // for the selection.
    bar.SetSelectionSource([&] {
        asked = true;
        return QString("S1");
    });
    SetStream(2, true, false);
    bar.OnCommand(kCmdPause);
    EXPECT_TRUE(Shown(kCmdPlay));
    bar.OnCommand(kCmdPlay);
    EXPECT_FALSE(asked);
    // Resuming plays player 2 again and then shows its page, after the earlier pause.
    EXPECT_EQ(screen.calls, QStringList({"pause 2", "play 2", "page 2"}));
    EXPECT_FALSE(Shown(kCmdPlay));
    EXPECT_TRUE(Shown(kCmdPause));
}

TEST_F(TransportBarTest, StopReturnsToTheIdleLookAndTheWelcomeTexts) {
    SetStream(1, true, false);
    bar.OnCommand(kCmdStop);
    EXPECT_EQ(bar.State().m_bIdle, 1);
    EXPECT_EQ(bar.State().m_bVideoShown, 0);
    EXPECT_EQ(screen.calls, QStringList({"stop 1", "welcome"}));
    EXPECT_TRUE(Shown(kCmdPlay) && Enabled(kCmdPlay));
    EXPECT_FALSE(Shown(kCmdPause));
    EXPECT_FALSE(Enabled(kCmdStop));
}

TEST_F(TransportBarTest, EnterAndEscapeDoNotCloseTheBar) {
    QTest::keyClick(&bar, Qt::Key_Escape);
    QTest::keyClick(&bar, Qt::Key_Return);
    EXPECT_TRUE(bar.isVisible());
}

TEST_F(TransportBarTest, WhatIsOnNowIsTheStreamsTitleElseTheGuidesProgrammeUntilItEnds) {
    // The news ends a few seconds on: time enough to open the catalogue and read it first,
    // even in a slow (sanitizer) build.
    const QDateTime now = QDateTime::currentDateTimeUtc();
    const QDateTime newsEnd = now.addSecs(6);
    // The same instant ends the news and starts the film, so the guide never has a gap to fall
    // into.
    catalogue.Insert("Station", {{{"StationSN", "TV1"}, {"StationName", "Channel One"}}});
    AddGuide(catalogue, "TV1",
             {{now.addSecs(-600), newsEnd, "Evening News", ""},
              {newsEnd, now.addSecs(3600), "Late Film", ""}});
    // Opened before the first read, which looks up the station's programme in this catalogue.
    ASSERT_TRUE(db.OpenDatabase());
    bar.State().SetCurrent(1, "TV1", "http://127.0.0.1/tv1", "Channel One");

    EXPECT_EQ(bar.ReadPlayer(1).onNow, "Evening News");
    screen.streamTitle = "Artist - Song";
    EXPECT_EQ(bar.ReadPlayer(1).onNow, "Artist - Song");
    // The one answer the status line, the player area and the media controls share.
    const OnNow onNow = bar.WhatIsOn();
    EXPECT_EQ(onNow.station, "Channel One");
    EXPECT_EQ(onNow.Artist(), "Artist");
    EXPECT_EQ(onNow.Title(), "Song");
    // The guide programme is still reported beside the stream title, even though the title is what
    // the text shows.
    EXPECT_EQ(onNow.programme, "Evening News");
    screen.streamTitle.clear();
    // Once the title is cleared the guide answers again, and after newsEnd passes it names the
    // late film.
    EXPECT_TRUE(QTest::qWaitFor([&] { return bar.ReadPlayer(1).onNow == "Late Film"; }, 15000));

    bar.State().SetCurrent(1, "NOGUIDE", "http://127.0.0.1/other", "Other");
    // A station with no guide entries and no stream title gives an empty on-now text.
    EXPECT_EQ(bar.ReadPlayer(1).onNow, "");
}

TEST(OnNowTest, TheStreamsTitleComesFirstAndOnlyItNamesAnArtist) {
    const struct {
        const char* streamTitle;
        const char* programme;
        const char* text;
        const char* artist;
        const char* title;
    } cases[] = {
        {"Artist One - First Song", "News", "Artist One - First Song", "Artist One", "First Song"},
        {"", "News - Weather", "News - Weather", "", "News - Weather"},
        {"A - B - C", "", "A - B - C", "A", "B - C"},
        {"Just a jingle", "News", "Just a jingle", "", "Just a jingle"},
        {" - Untitled", "", " - Untitled", "", " - Untitled"},
        {"", "", "", "", ""},
    };
    for (const auto& c : cases) {
        // Text takes the stream title when it is not empty, else the programme. Only a stream
        // title is split at its first " - " into artist and title. A title that starts with the
        // separator leaves the artist empty and keeps the whole text as the title.
        const OnNow onNow{"Station", c.streamTitle, c.programme};
        EXPECT_EQ(onNow.Text(), c.text) << c.streamTitle;
        EXPECT_EQ(onNow.Artist(), c.artist) << c.streamTitle;
        EXPECT_EQ(onNow.Title(), c.title) << c.streamTitle;
    }
}

}  // namespace
