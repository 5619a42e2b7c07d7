// The Add Playlist dialog: the name a playlist gets from its address, and what OK takes.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <algorithm>

#include "sources/add_playlist_dlg.h"

namespace {

TEST(AddPlaylistDlg, TheNameDefaultsToTheFilesOrTheHostsName) {
    const struct {
        const char* address;
        const char* name;
    } cases[] = {
        {"http://provider.example/lists/tv.m3u", "tv"},
        {"https://iptv.example/", "iptv.example"},
        {"http://panel.example:8080/get.php?username=a&password=b&type=m3u", "get"},
        {"/home/user/My Radio.pls", "My Radio"},
        {"  /home/user/list.m3u8  ", "list"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CAddPlaylistDlg::DefaultName(c.address), c.name) << c.address;
}

TEST(AddPlaylistDlg, TypingAnAddressNamesItUntilANameIsTypedAndOkNeedsBoth) {
    CAddPlaylistDlg dialog(SourceRecord{});
    const QList<QLineEdit*> fields = dialog.findChildren<QLineEdit*>(Qt::FindDirectChildrenOnly);
    ASSERT_EQ(fields.size(), 2);
    QLineEdit* address = fields[0];
    QLineEdit* name = fields[1];
    dialog.show();
    dialog.accept();
    EXPECT_TRUE(dialog.isVisible()) << "OK without an address is not taken";
    QTest::keyClicks(address, "http://tv.example/news.m3u");
    EXPECT_EQ(name->text(), "news");
    name->clear();
    QTest::keyClicks(name, "Evening");
    QTest::keyClicks(address, "8");
    EXPECT_EQ(name->text(), "Evening") << "a typed name stays";
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    const SourceRecord source = dialog.Source();
    EXPECT_EQ(source.address, "http://tv.example/news.m3u8");
    EXPECT_EQ(source.name, "Evening");
    EXPECT_EQ(source.refreshHours, 24);
    EXPECT_TRUE(source.guideAddresses.isEmpty());
}

// Every label is tied to its field, so that Alt and its letter reach the field and a screen
// reader names it; a label without one shows its "&" as it is.
TEST(AddPlaylistDlg, EveryLabelNamesItsField) {
    CAddPlaylistDlg dialog(SourceRecord{});
    for (const QLabel* label : dialog.findChildren<QLabel*>()) {
        if (!label->text().contains('&')) continue;
        EXPECT_NE(label->buddy(), nullptr) << label->text().toStdString();
    }
    const QList<QLineEdit*> fields = dialog.findChildren<QLineEdit*>(Qt::FindDirectChildrenOnly);
    ASSERT_FALSE(fields.isEmpty());
    const QList<QLabel*> labels = dialog.findChildren<QLabel*>();
    EXPECT_TRUE(std::any_of(labels.begin(), labels.end(),
                            [&](const QLabel* label) { return label->buddy() == fields[0]; }))
        << "the address field has no label";
}

}  // namespace
