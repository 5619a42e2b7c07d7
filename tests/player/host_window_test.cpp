// The host windows themselves: the address they keep, their size and that of their control,
// the right-click menu with its on-top items, and the keys of the picture in full screen.
#include <gtest/gtest.h>

#include <QFileInfo>

#include "player/rm_player_wrapper.h"
#include "player/rm_viewer.h"
#include "player/wmp_player_ex.h"
#include "player/wmp_viewer.h"
#include "player_fixture.h"

using namespace player_test;

namespace {

// Keeps only the ids, in order, so a menu can be compared with a QList<int> literal such as {1, 0,
// 3}.
QList<int> Ids(const std::vector<PlayerMenuItem>& items) {
    QList<int> ids;
    for (const auto& item : items) ids << item.id;
    return ids;
}

// The static_cast is only right when kind matches the type MakeHost was asked for, so callers pass
// the same HostKind they used to make the host.
QWidget* Control(CPlayerViewerBase& host, HostKind kind) {
    if (kind == HostKind::Wmp) return &static_cast<CWMPViewer&>(host).Player();
    return &static_cast<CRMViewer&>(host).Player();
}

}  // namespace

class HostWindowTest : public testing::TestWithParam<HostKind> {};

// A local path opened with true gets the "file:\\\\" prefix in front of it unchanged, whether it
// is a drive path or a slash path. A remote address opened with false is returned exactly as
// given.
TEST_P(HostWindowTest, KeepsLocalAndRemoteAddressesAsGiven) {
    auto host = MakeHost(GetParam(), HeadlessEngine());
    host->Open("C:\\Media\\My clip.wmv", true);
    EXPECT_EQ(host->GetURL(), "file:\\\\C:\\Media\\My clip.wmv");
    host->Open("/home/user/clip.wmv", true);
    EXPECT_EQ(host->GetURL(), "file:\\\\/home/user/clip.wmv");
    host->Open("mms://example.invalid/live", false);
    EXPECT_EQ(host->GetURL(), "mms://example.invalid/live");
}

TEST_P(HostWindowTest, TakesItsParentsSizeAndResizesItsControl) {
    const HostKind kind = GetParam();
    // The Rm control is expected to be 68 pixels taller than its host: 320 + 68 = 388 for a
    // 500x320 parent. The Wmp control matches the host exactly.
    const int barBelow = kind == HostKind::Rm ? 68 : 0;
    QWidget parent;
    parent.resize(500, 320);
    auto host = MakeHost(kind, HeadlessEngine(), nullptr, &parent);
    // The parent is shown before the sizes are read, so the host has taken the parent's 500x320 by
    // then.
    parent.show();
    EXPECT_EQ(host->size(), QSize(500, 320));
    EXPECT_EQ(Control(*host, kind)->geometry(), QRect(0, 0, 500, 320 + barBelow));

    // Resizing the host resizes the control with it and keeps the extra height for Rm: 300 + 68 =
    // 368.
    host->resize(400, 300);
    EXPECT_EQ(Control(*host, kind)->geometry(), QRect(0, 0, 400, 300 + barBelow));

    // With no parent, the host keeps its own starting size of 388x305.
    auto orphan = MakeHost(kind, HeadlessEngine());
    EXPECT_EQ(orphan->size(), QSize(388, 305));

    // A skinned child panel: the player background, and Escape does not close it.
    EXPECT_TRUE(host->HasBackground());
    EXPECT_FALSE(host->isWindow());
    QTest::keyClick(host.get(), Qt::Key_Escape);
    EXPECT_TRUE(host->isVisible());
}

// The menu follows both the on-top setting and the play state. While idle it holds one on-top
// item, 4 or 3. Once playing, item 1 and item 0 come before the on-top item.
TEST_P(HostWindowTest, MenuOffersFullScreenOnlyWhilePlaying) {
    OnTopLog log;
    auto host = MakeHost(GetParam(), HeadlessEngine(), &log);
    EXPECT_EQ(Ids(host->ContextMenuItems()), QList<int>({4}));
    EXPECT_EQ(host->ContextMenuItems().front().text, "Keep player on top of other Window");

    // The setting is changed through the shared CAppSettings, not through the host, yet the menu
    // switches to item 3 without any call on the host.
    ASSERT_TRUE(log.settings.SetOnTop(true));
    EXPECT_EQ(Ids(host->ContextMenuItems()), QList<int>({3}));
    EXPECT_EQ(host->ContextMenuItems().front().text, "Not always on top of other Window");

    host->Open(test_media::LongPath(test_media::Kind::Wmv), true);
    ASSERT_TRUE(WaitFor([&] { return host->GetPlayState() == PlayingState(); }));
    const auto items = host->ContextMenuItems();
    EXPECT_EQ(Ids(items), QList<int>({1, 0, 3}));
    EXPECT_EQ(items.front().text, "Full Screen\tF11");
}

TEST_P(HostWindowTest, OnTopItemsPlaceTheMainWindowAndStoreTheSetting) {
    OnTopLog log;
    auto host = MakeHost(GetParam(), HeadlessEngine(), &log);
    // Item 4 asks the main window to go on top, which is recorded in log.placed, and saves the
    // setting, so the menu switches to item 3.
    host->ActOnMenuItem(4);
    EXPECT_EQ(log.placed, QList<bool>({true}));
    EXPECT_EQ(Ids(host->ContextMenuItems()), QList<int>({3}));
    {
        // A second CAppSettings over the same store and launcher, loaded fresh, proves the value
        // was written to the store.
        CAppSettings reread(log.store, log.launcher);
        reread.Load();
        EXPECT_TRUE(reread.GetOnTop()) << "the setting reached the store";
    }

    // Item 3 undoes this: a false placement is appended and the stored value reads back false.
    host->ActOnMenuItem(3);
    EXPECT_EQ(log.placed, QList<bool>({true, false}));
    CAppSettings reread(log.store, log.launcher);
    reread.Load();
    EXPECT_FALSE(reread.GetOnTop());

    // Full screen is refused when nothing plays.
    host->ActOnMenuItem(1);
    // Control returns a QWidget here, so it is cast to CPlayerControlBase to read the full-screen
    // state.
    EXPECT_FALSE(static_cast<CPlayerControlBase*>(Control(*host, GetParam()))->IsFullScreen());
}

// Each test runs once per host kind and is named Wmp or Rm in the output.
INSTANTIATE_TEST_SUITE_P(Hosts, HostWindowTest, testing::Values(HostKind::Wmp, HostKind::Rm),
                         [](const auto& info) {
                             return std::string(info.param == HostKind::Wmp ? "Wmp" : "Rm");
                         });

// Checks the Wmp control straight after construction, with nothing opened: no UI mode, no context
// menu, windowless and stretched video, no auto-start and a buffering time of 10000.
TEST(WmpViewerTest, StartUpAppliesThePlayerSettings) {
    auto host = MakeHost(HostKind::Wmp, HeadlessEngine());
    auto& player = static_cast<CWMPViewer&>(*host).Player();
    EXPECT_EQ(player.GetUiMode(), "none");
    EXPECT_FALSE(player.GetEnableContextMenu());
    EXPECT_TRUE(player.GetWindowlessVideo());
    EXPECT_TRUE(player.GetStretchToFit());
    EXPECT_FALSE(player.Settings()->GetAutoStart());
    EXPECT_EQ(player.Network()->GetBufferingTime(), 10000);
}

// In full screen the picture has the keys: Left and Right move through a live radio's
// time-shift, within what is kept.
TEST(HostKeysTest, FullScreenArrowsMoveThroughALiveStream) {
    // Only the file name is needed, because the shared server serves the media folder.
    const QString mp3 = QFileInfo(test_media::LongPath(test_media::Kind::Mp3)).fileName();
    // The 20000 only lengthens the network time-out; video and sound stay off.
    auto host = MakeHost(HostKind::Wmp, HeadlessEngine(20000));
    auto& player = static_cast<CWMPViewer&>(*host).Player();
    const CTimeShift& timeShift = player.Engine().TimeShift();
    host->Open(Server().Url("/icy/" + mp3), false);
    // Waits until more than 12 of kept time lie before the position, so stepping back 10 stays
    // within what is kept.
    ASSERT_TRUE(WaitFor([&] {
        const TimeShiftSpan span = timeShift.Span();
        return span.available && span.position - span.start > 12;
    }));
    const double windowed = timeShift.Span().position;
    QTest::keyClick(&player, Qt::Key_Left);
    // The check is GE rather than EQ so that playback moving the position forward in the meantime
    // still passes.
    EXPECT_GE(timeShift.Span().position, windowed) << "not in full screen: the keys do nothing";
    player.EnterFullScreen();
    const double before = timeShift.Span().position;
    QTest::keyClick(&player, Qt::Key_Left);
    const TimeShiftSpan back = timeShift.Span();
    // In full screen one Left steps back 10, within 0.5.
    EXPECT_NEAR(back.position, before - 10, 0.5);
    // Right is pressed only once the position is more than 3 behind live, so there is room to move
    // forward. The wider 3.0 tolerance covers playback going on during the wait.
    EXPECT_TRUE(WaitFor([&] { return timeShift.Span().behindLive > 3; }, 10000));
    QTest::keyClick(&player, Qt::Key_Right);
    EXPECT_NEAR(timeShift.Span().position, back.position + 10, 3.0);
    player.LeaveFullScreen();
    // Leaving full screen does not interrupt the stream.
    EXPECT_EQ(host->GetPlayState(), PlayingState());
}
