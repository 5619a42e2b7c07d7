/*
 * Builds one Qt window that shows the program's skinned widgets for inspection. The constructor
 * first creates m_pMain, a child CBkDialogST sized like the main window, and then calls the Add*
 * helpers in a fixed order. Each helper creates widgets inside either m_pMain or the gallery
 * itself. The transport bar, player screen and splash read m_pMain's size or position, so they
 * depend on that geometry being set first. Link labels share one CLaunchRecorder that the window
 * owns, and a local sheet widget paints every button's four state images side by side.
 */
#include "gallery_window.h"

#include <QBitmap>
#include <QPainter>
#include <QRandomGenerator>

#include <cstddef>

#include "platform/launcher.h"
#include "skin/hand_cursor.h"
#include "skin/list_constants.h"
#include "skin/skin_bitmap.h"
#include "skin/skin_button.h"
#include "skin/skin_list_ctrl.h"
#include "skin/skin_resource_ids.h"
#include "skin/skin_slider.h"
#include "skin/skinable_dialog.h"
#include "skin/text_label.h"

namespace {

// Shared colours: kCaption for section captions and the state sheet's text, kTitle for light text
// drawn over dark skins.
const QColor kCaption(0xb8, 0xc2, 0xda);
const QColor kTitle(0xef, 0xef, 0xef);

// One row of the state sheet: a display name and four bitmap resource ids, one per state. Many
// rows repeat the normal id as disabled, and Play and Pause repeat it as pressed.
struct ButtonSet {
    const char* name;
    int normal, hover, pressed, disabled;
};

// Section captions, drawn like the program's own labels.
CTextLabel* Caption(QWidget* parent, const QString& text, const QRect& place, int points = 8) {
    // The label is created with parent as its owner. points defaults to 8, and every caller in
    // this file keeps that default.
    auto* label = new CTextLabel(text, parent);
    label->setGeometry(place);
    label->UseTransparency(true)
        .UseFace(QStringLiteral("DejaVu Sans"))
        .UsePointSize(points)
        .UseBold(true)
        .UseTextColour(kCaption);
    return label;
}

// Every button's four images side by side.
class CStateSheet : public QWidget {
public:
    // Each row is as tall as its normal image but at least 16, plus 4 pixels of gap; a 40-pixel
    // image gives a 44-pixel row and an 8-pixel one gives 20. Only the normal image decides the
    // height. The total starts at 14 for the header strip, and the width is 92 + 4 × 126 = 596.
    CStateSheet(const std::vector<ButtonSet>& sets, QWidget* parent)
        : QWidget(parent), m_sets(sets) {
        int height = 14;
        for (const ButtonSet& set : m_sets) {
            SkinBitmap skin;
            LoadSkinBitmap(skin, set.normal);
            m_rowHeight.push_back(std::max(16, skin.height) + 4);
            height += m_rowHeight.back();
        }
        resize(m_labelWidth + 4 * m_cellWidth, height);
    }

protected:
    // Draws the four state names in the 12-pixel strip above y = 14, then each row's name in the
    // label column and its images at x = 92 + i × 126, unscaled from the cell's top-left. y
    // advances by the heights stored in the constructor, so m_rowHeight must stay index-parallel
    // to m_sets.
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        QFont font(QStringLiteral("DejaVu Sans Condensed"));
        font.setPixelSize(10);
        painter.setFont(font);
        painter.setPen(kCaption);
        // The order must match ids[] below, which lists normal, hover, pressed and disabled in
        // that order.
        const char* states[] = {"normal", "hover", "pressed", "disabled"};
        for (int i = 0; i < 4; ++i)
            painter.drawText(QRect(m_labelWidth + i * m_cellWidth, 0, m_cellWidth, 12),
                             Qt::AlignLeft, QString::fromLatin1(states[i]));
        int y = 14;
        for (std::size_t row = 0; row < m_sets.size(); ++row) {
            const ButtonSet& set = m_sets[row];
            painter.setPen(kCaption);
            painter.drawText(QRect(0, y, m_labelWidth - 4, m_rowHeight[row] - 4),
                             Qt::AlignVCenter | Qt::AlignLeft, QString::fromLatin1(set.name));
            const int ids[] = {set.normal, set.hover, set.pressed, set.disabled};
            for (int i = 0; i < 4; ++i) {
                SkinBitmap skin;
                // An image that fails to load leaves its cell empty, but the row still takes its
                // full height.
                if (!LoadSkinBitmap(skin, ids[i])) continue;
                // The key colour is cut out as the button would be.
                QPixmap shown = skin.pixmap;
                shown.setMask(
                    QBitmap::fromImage(skin.image.createMaskFromColor(kSkinKeyColour.rgb())));
                painter.drawPixmap(m_labelWidth + i * m_cellWidth, y, shown);
            }
            y += m_rowHeight[row];
        }
    }

private:
    std::vector<ButtonSet> m_sets;
    // One height per entry of m_sets, filled only by the constructor; paintEvent reads it with the
    // same index.
    std::vector<int> m_rowHeight;
    int m_labelWidth = 92;
    int m_cellWidth = 126;
};

// One transport-bar button: command, its four images, its place and tip.
struct Control {
    // command is the id handed to the button. The four state image ids follow, then x and y in
    // pixels inside the bar. tip serves as both caption and tooltip, and enabled is the starting
    // state.
    int command, normal, hover, pressed, disabled, x, y;
    const char* tip;
    bool enabled;
};

// N is deduced from the array, so each caller passes a fixed table directly. Every entry becomes a
// visible skinned button inside bar, without the tab-stop flag that the main column and panel
// buttons carry. Its tooltip and enabled state are set after creation.
template <std::size_t N>
void AddControls(QWidget* bar, const Control (&controls)[N]) {
    for (const Control& c : controls) {
        auto* button = new CSkinButton;
        button->CreateSkinButton(QString::fromLatin1(c.tip), kSkinButtonVisible, c.normal, c.hover,
                                 c.pressed, c.disabled, kSkinKeyColour, bar, c.command);
        button->move(c.x, c.y);
        button->SetButtonTip(QString::fromLatin1(c.tip), true);
        button->setEnabled(c.enabled);
    }
}

}  // namespace

CGalleryWindow::CGalleryWindow(QWidget* parent)
    : CBkDialogST(102, parent), m_pLauncher(new CLaunchRecorder) {
    setWindowTitle(QStringLiteral("Zentavo skin gallery"));
    setWindowIcon(LoadSkinIcon(kIconApp));
    resize(1270, 880);
    QPalette backdrop = palette();
    backdrop.setColor(QPalette::Window, QColor(0x0e, 0x11, 0x18));
    setPalette(backdrop);
    // The main window as the program lays it out: 348 x 248 dialog units.
    m_pMain = new CBkDialogST(102, this);
    // Qt::Widget turns the dialog into an embedded child instead of a separate top-level window;
    // every sub-dialog below does the same.
    m_pMain->setWindowFlags(Qt::Widget);
    // With factors of 6/4 across and 13/8 down in integer arithmetic, this gives 522 × 403 pixels
    // at (10, 10).
    m_pMain->setGeometry(10, 10, 348 * 6 / 4, 248 * 13 / 8);
    m_pMain->SetBackgroundBitmap(kBmpMainBackground);
    auto* title = new CTextLabel(m_pMain);
    title->setGeometry(179, 20, 240, 19);
    title->UseTransparency(true)
        .UseFace(QStringLiteral("Verdana"))
        .UsePointSize(10)
        .UseBorder(true)
        .UseTextColour(kTitle)
        .UseText(QStringLiteral(" Zentavo "));
    // These helpers run after m_pMain has its geometry. AddTransportBar and AddPlayerScreen size
    // themselves from m_pMain->width() and height(), and AddSplash places itself from
    // m_pMain->pos().
    AddMainColumn();
    AddStateSheet();
    AddTransportBar();
    AddPlayerScreen();
    AddLabels();
    AddList();
    AddSplash();
    AddPanelButtons();
}

CGalleryWindow::~CGalleryWindow() {
    delete m_pLauncher;
}

// Seven buttons stand at x = 11, starting at y = 46 with a 43-pixel pitch, so the last one sits at
// 46 + 6 × 43 = 304. Each reuses its normal image as the disabled face and carries the tab-stop
// flag.
void CGalleryWindow::AddMainColumn() {
    struct Column {
        int command, normal, hover, pressed, disabled;
        const char* tip;
    };
    const Column column[] = {
        {12102, kBmpBrowseNormal, kBmpBrowseHover, kBmpBrowsePressed, kBmpBrowseNormal,
         "Click to browse a channel to watch"},
        {12103, kBmpSearchNormal, kBmpSearchHover, kBmpSearchPressed, kBmpSearchNormal,
         "Click to search a channel to watch"},
        {12104, kBmpFavouritesNormal, kBmpFavouritesHover, kBmpFavouritesPressed,
         kBmpFavouritesNormal, "Favorite Channels"},
        {12105, kBmpHistoryNormal, kBmpHistoryHover, kBmpHistoryPressed, kBmpHistoryNormal,
         "Channels watched before"},
        {12106, kBmpChannelsNormal, kBmpChannelsHover, kBmpChannelsPressed, kBmpChannelsNormal,
         "Click to select a channel to watch"},
        {12107, kBmpUpdateNormal, kBmpUpdateHover, kBmpUpdatePressed, kBmpUpdateNormal,
         "Live update"},
        {12108, kBmpHelpNormal, kBmpHelpHover, kBmpHelpPressed, kBmpHelpNormal, "Help"},
    };
    int y = 46;
    for (const Column& c : column) {
        auto* button = new CSkinButton;
        const QString tip = QString::fromLatin1(c.tip);
        button->CreateSkinButton(tip, kSkinButtonVisible | kSkinButtonTabStop, c.normal, c.hover,
                                 c.pressed, c.disabled, kSkinKeyColour, m_pMain, c.command);
        button->move(11, y);
        button->SetButtonTip(tip, true);
        y += 43;
    }
}

// There are 17 rows: the seven main-column buttons, the five transport faces and the five panel
// buttons. The sheet goes at (560, 30), just below its caption at y = 10.
void CGalleryWindow::AddStateSheet() {
    const std::vector<ButtonSet> sets = {
        {"Browse", kBmpBrowseNormal, kBmpBrowseHover, kBmpBrowsePressed, kBmpBrowseNormal},
        {"Search", kBmpSearchNormal, kBmpSearchHover, kBmpSearchPressed, kBmpSearchNormal},
        {"Favourites", kBmpFavouritesNormal, kBmpFavouritesHover, kBmpFavouritesPressed,
         kBmpFavouritesNormal},
        {"History", kBmpHistoryNormal, kBmpHistoryHover, kBmpHistoryPressed, kBmpHistoryNormal},
        {"Channels", kBmpChannelsNormal, kBmpChannelsHover, kBmpChannelsPressed,
         kBmpChannelsNormal},
        {"Update", kBmpUpdateNormal, kBmpUpdateHover, kBmpUpdatePressed, kBmpUpdateNormal},
        {"Help", kBmpHelpNormal, kBmpHelpHover, kBmpHelpPressed, kBmpHelpNormal},
        {"Play", kBmpPlayNormal, kBmpPlayHover, kBmpPlayNormal, kBmpPlayDisabled},
        {"Pause", kBmpPauseNormal, kBmpPauseHover, kBmpPauseNormal, kBmpPauseDisabled},
        {"Stop", kBmpStopNormal, kBmpStopHover, kBmpStopPressed, kBmpStopDisabled},
        {"Sound", kBmpSoundNormal, kBmpSoundHover, kBmpSoundPressed, kBmpSoundNormal},
        {"Mute", kBmpMuteNormal, kBmpMuteHover, kBmpMutePressed, kBmpMuteNormal},
        {"Search (dialog)", kBmpSearchButtonNormal, kBmpSearchButtonHover, kBmpSearchButtonPressed,
         kBmpSearchButtonNormal},
        {"Close (dialog)", kBmpCloseButtonNormal, kBmpCloseButtonHover, kBmpCloseButtonPressed,
         kBmpCloseButtonNormal},
        {"Add favourite", kBmpAddFavouriteNormal, kBmpAddFavouriteHover, kBmpAddFavouritePressed,
         kBmpAddFavouriteNormal},
        {"Remove fav.", kBmpRemoveFavouriteNormal, kBmpRemoveFavouriteHover,
         kBmpRemoveFavouritePressed, kBmpRemoveFavouriteNormal},
        {"Remove history", kBmpRemoveHistoryNormal, kBmpRemoveHistoryHover,
         kBmpRemoveHistoryPressed, kBmpRemoveHistoryNormal},
    };
    Caption(this, QStringLiteral("Button images"), QRect(560, 10, 300, 16));
    auto* sheet = new CStateSheet(sets, this);
    sheet->move(560, 30);
}

// The bar fills the bottom 35 pixels of m_pMain, at y = 403 − 35 = 368, starting at x = 105. Stop
// starts disabled here.
void CGalleryWindow::AddTransportBar() {
    auto* bar = new CBkDialogST(134, m_pMain);
    bar->setWindowFlags(Qt::Widget);
    bar->setGeometry(105, m_pMain->height() - 35, 300, 35);
    bar->SetBackgroundBitmap(kBmpTransportBar);
    const Control controls[] = {
        {12206, kBmpPlayNormal, kBmpPlayHover, kBmpPlayNormal, kBmpPlayDisabled, 37, 5,
         "Play the media", true},
        {12208, kBmpStopNormal, kBmpStopHover, kBmpStopPressed, kBmpStopDisabled, 85, 9,
         "Stop the media", false},
        {12211, kBmpMuteNormal, kBmpMuteHover, kBmpMutePressed, kBmpMuteNormal, 235, 4, "mute",
         true},
    };
    AddControls(bar, controls);
    auto* slider = new CSkinSlider(bar);
    slider->SetSliderCursor(GetHandCursor());
    slider->SetThumbCursor(GetHandCursor());
    slider->UseThumbImage(kBmpSliderThumb, 6, 12);
    slider->UseChannelImages(kBmpSliderRight, kBmpSliderLeft);
    slider->SetChannelOffset(3);
    slider->setRange(0, 100);
    slider->setSingleStep(0);
    slider->setValue(50);
    slider->move(140, 10);
    auto* volume = new CTextLabel(bar);
    volume->setGeometry(268, 10, 30, 15);
    volume->UseTransparency(true)
        .UseTextColour(kTitle)
        .UseFace(QStringLiteral("DejaVu Sans"))
        .UsePointSize(8);
    volume->SetTextStyle(CTextLabel::TextStyle::Centre);
    // The text is set by hand because setValue(50) ran before the connection below existed, so
    // that change reached no slot.
    volume->UseText(QStringLiteral("50"));
    // From here on, every slider move rewrites the label with the new value.
    connect(slider, &QSlider::valueChanged, volume,
            [volume](int value) { volume->UseText(QString::number(value)); });

    // The Pause and Sound faces, as the bar shows them while playing and muted.
    Caption(this, QStringLiteral("Transport bar while playing, muted"), QRect(10, 425, 300, 16));
    // A second bar placed on the gallery itself at (10, 445). It shows Pause, an enabled Stop and
    // Sound instead of Play, a disabled Stop and Mute. Its slider sits at 85, with no cursors and
    // no value label.
    auto* playing = new CBkDialogST(134, this);
    playing->setWindowFlags(Qt::Widget);
    playing->setGeometry(10, 445, 300, 35);
    playing->SetBackgroundBitmap(kBmpTransportBar);
    const Control other[] = {
        {12207, kBmpPauseNormal, kBmpPauseHover, kBmpPauseNormal, kBmpPauseDisabled, 37, 5,
         "Pause the media", true},
        {12208, kBmpStopNormal, kBmpStopHover, kBmpStopPressed, kBmpStopDisabled, 85, 9,
         "Stop the media", true},
        {12008, kBmpSoundNormal, kBmpSoundHover, kBmpSoundPressed, kBmpSoundNormal, 235, 4, "sound",
         true},
    };
    AddControls(playing, other);
    auto* muted = new CSkinSlider(playing);
    muted->UseThumbImage(kBmpSliderThumb, 6, 12);
    muted->UseChannelImages(kBmpSliderRight, kBmpSliderLeft);
    muted->SetChannelOffset(3);
    muted->setRange(0, 100);
    muted->setValue(85);
    muted->move(140, 10);
}

// The screen fills m_pMain to the right of the button column: 105, 46, 522 − 115 = 407 wide and
// 403 − 86 = 317 high. The three links stack at y = 72, 92 and 112, above the second text at y =
// 150.
void CGalleryWindow::AddPlayerScreen() {
    auto* screen = new CBkDialogST(135, m_pMain);
    screen->setWindowFlags(Qt::Widget);
    screen->setGeometry(105, 46, m_pMain->width() - 115, m_pMain->height() - 86);
    screen->SetBackgroundBitmap(kBmpPlayerScreen);
    auto* welcome = new CTextLabel(
        QStringLiteral(
            "Please select a station from Stations List and click play to start. Please click "
            "link below for help if you have any problem."),
        screen);
    welcome->setGeometry(16, 16, 300, 44);
    welcome->UseTransparency(true).UseFace(QStringLiteral("Tahoma")).UsePointSize(8);
    const char* links[] = {"Click here for help", "Click here to download FREE RealPlayer",
                           "click here to download FREE Windows Media player"};
    auto* problems = new CTextLabel(
        QStringLiteral(
            "If you have problems watching stations, please be sure you have installed the latest "
            "version of FREE software RealPlayer and Windows Media Player."),
        screen);
    problems->setGeometry(16, 150, 300, 44);
    problems->UseTransparency(true).UseFace(QStringLiteral("Tahoma")).UsePointSize(8);
    int y = 72;
    for (const char* text : links) {
        auto* link = new CTextLabel(QString::fromLatin1(text), screen);
        link->setGeometry(16, y, 300, 16);
        link->UseTransparency(true)
            .UseFace(QStringLiteral("Tahoma"))
            .UsePointSize(8)
            .UseUnderline(true)
            .UseTextColour(QColor(0, 0, 255))
            .UseLinkMode(true, true)
            .UseLinkCursor(GetHandCursor())
            .UseHoverColour(true, QColor(0x2a, 0x6c, 0xc0));
        // Link activation is handed to the shared recorder, which the window keeps for its whole
        // lifetime.
        link->SetLauncher(m_pLauncher);
        y += 20;
    }
    Caption(this, QStringLiteral("Blank page"), QRect(1160, 470, 100, 16));
    // A separate panel on the gallery, beside the station list, showing the player background
    // image on its own.
    auto* blank = new CBkDialogST(159, this);
    blank->setWindowFlags(Qt::Widget);
    blank->setGeometry(1160, 490, 100, 130);
    blank->SetBackgroundBitmap(kBmpPlayerBackground);
}

// Lays out sample labels for each text mode. The place lambda positions a new 200-pixel-wide label
// at the current (x, y) before it tests for a wrap, so the label that crosses y = 780 still sits
// in the old column. Past 780, it resets y to 620 − height − 6 so that adding height + 6 lands
// exactly on 620, and moves x on by 210. With seven 22-pixel labels, y runs 620, 648 … 788, and
// the wrap only fires after the last one.
void CGalleryWindow::AddLabels() {
    Caption(this, QStringLiteral("Text labels"), QRect(10, 600, 300, 16));
    int y = 620;
    int x = 10;
    auto place = [&y, &x, this](const QString& text, int height = 22) -> CTextLabel& {
        auto* label = new CTextLabel(text, this);
        label->setGeometry(x, y, 200, height);
        if (y > 780) {
            y = 620 - height - 6;
            x += 210;
        }
        // Face and size are set before the caller's chain, so a later UsePointSize(11) on the
        // returned reference overrides the 9.
        label->UseFace(QStringLiteral("DejaVu Sans")).UsePointSize(9);
        y += height + 6;
        return *label;
    };
    place(QStringLiteral("Transparent over the skin")).UseTransparency(true).UseTextColour(kTitle);
    place(QStringLiteral(" Opaque, sunken edge"))
        .UseBackground(QColor(0x2a, 0x31, 0x48))
        .UseTextColour(kTitle)
        .UseSunkenEdge(true);
    place(QStringLiteral(" Gradient background"))
        .UseBackground(QColor(0x2a, 0x6c, 0xc0), QColor(0x12, 0x16, 0x22), true)
        .UseTextColour(QColor(255, 255, 255))
        .UseBold(true);
    place(QStringLiteral(" Raised 3D text"))
        .UseBackground(QColor(0x8a, 0x95, 0xb5))
        .UseTextColour(QColor(0x30, 0x36, 0x4c))
        .UseRaisedText(true, false)
        .UseBold(true)
        .UsePointSize(11);
    place(QStringLiteral(" Blinking text"))
        .UseBackground(QColor(0x12, 0x16, 0x22))
        .UseTextColour(QColor(0xf5, 0xc4, 0x42))
        .BlinkText(true);
    place(QStringLiteral("Hover me: link colour"))
        .UseTransparency(true)
        .UseTextColour(kTitle)
        .UseHoverColour(true, QColor(0x5a, 0xb0, 0xff))
        .UseLinkMode(true, true)
        .UseLinkCursor(GetHandCursor());
    place(QStringLiteral("Bordered, centred"))
        .UseTransparency(true)
        .UseTextColour(kCaption)
        .UseBorder(true)
        .SetTextStyle(CTextLabel::TextStyle::Centre);
    // Placed by hand at x = 430 and at x = 220 below, outside the place lambda's column.
    auto* rotated = new CTextLabel(QStringLiteral("Rotated"), this);
    rotated->setGeometry(430, 620, 40, 130);
    rotated->UseTransparency(true)
        .UseFace(QStringLiteral("DejaVu Sans"))
        .UsePointSize(12)
        .UseBold(true)
        .UseTextColour(QColor(0x5a, 0xb0, 0xff))
        .UseRotation(90, true);
    auto* italic = new CTextLabel(QStringLiteral("Italic, underlined"), this);
    italic->setGeometry(220, 620, 200, 22);
    italic->UseTransparency(true)
        .UseFace(QStringLiteral("DejaVu Sans"))
        .UsePointSize(9)
        .UseItalic(true)
        .UseUnderline(true)
        .UseTextColour(kTitle);
}

// The four columns take 70 + 190 + 70 + 120 = 450 of the list's 590 pixels.
void CGalleryWindow::AddList() {
    Caption(this, QStringLiteral("Station list (300 rows, sorted by name)"),
            QRect(560, 470, 400, 16));
    auto* list = new CSkinListCtrl(this);
    list->setGeometry(560, 490, 590, 380);
    list->SetExtendedStyle(kListExGridLines | kListExFullRowSelect | kListExUnderlineHot |
                           kListExHeaderDragDrop);
    list->InsertColumn(0, QStringLiteral("Code"), Qt::AlignLeft, 70);
    list->InsertColumn(1, QStringLiteral("Name"), Qt::AlignLeft, 190);
    list->InsertColumn(2, QStringLiteral("Quality"), Qt::AlignRight, 70);
    list->InsertColumn(3, QStringLiteral("Country"), Qt::AlignRight, 120);
    const char* words[] = {"Radio", "TV",    "Jazz",  "News",  "Classic",
                           "Pop",   "Sport", "Music", "Metro", "Nova"};
    const char* countries[] = {"France", "Germany", "Japan",  "Brazil",
                               "Canada", "Kenya",   "Norway", "Chile"};
    QRandomGenerator random(1234);  // a fixed seed: the same rows on every run
    QList<QStringList> rows;
    for (int i = 0; i < 300; ++i) {
        // The two-string arg fills %1 and %2, and the integer arg then fills %3 with a value from
        // 1 to 98, since bounded excludes its upper end.
        const QString name = QStringLiteral("%1 %2 %3")
                                 .arg(QString::fromLatin1(words[random.bounded(10)]),
                                      QString::fromLatin1(words[random.bounded(10)]))
                                 .arg(random.bounded(1, 99));
        // The code is the row index padded to five digits, so row 7 becomes "ST00007". Quality
        // lies in 16–319, and the country is one of eight.
        rows.append({QStringLiteral("ST%1").arg(i, 5, 10, QLatin1Char('0')), name,
                     QString::number(random.bounded(16, 320)),
                     QString::fromLatin1(countries[random.bounded(8)])});
    }
    list->AppendItems(rows);
    // The list starts sorted by the Name column. A header click re-sorts the clicked column, with
    // mode 2 for the Quality column (index 2) and mode 3 for all others.
    list->SortByColumn(1, 3);
    connect(list, &CSkinListCtrl::ColumnClicked, list,
            [list](int column) { list->SortByColumn(column, column == 2 ? 2 : 3); });
}

// The splash is created after every other widget on the gallery and then raised, so it covers them
// at m_pMain's corner + (150, 150), which is (160, 160).
void CGalleryWindow::AddSplash() {
    // Where the program shows it at start: the main window's corner + (150, 150).
    auto* splash = new CSkinableDialog(221, this);
    splash->setWindowFlags(Qt::Widget);
    splash->ApplySkin(kBmpSplash, kSkinKeyColour);
    splash->move(m_pMain->pos() + QPoint(150, 150));
    splash->raise();
}

// Five buttons in two columns, at x = 10 and x = 135, each with its normal image repeated as the
// disabled face and with the tab-stop flag set.
void CGalleryWindow::AddPanelButtons() {
    Caption(this, QStringLiteral("My Channels and search buttons"), QRect(10, 500, 300, 16));
    struct Panel {
        int command, normal, hover, pressed, x, y;
        const char* tip;
    };
    const Panel buttons[] = {
        {12216, kBmpAddFavouriteNormal, kBmpAddFavouriteHover, kBmpAddFavouritePressed, 10, 520,
         "add favorites"},
        {12218, kBmpRemoveHistoryNormal, kBmpRemoveHistoryHover, kBmpRemoveHistoryPressed, 135, 520,
         "remove history"},
        {12217, kBmpRemoveFavouriteNormal, kBmpRemoveFavouriteHover, kBmpRemoveFavouritePressed, 10,
         554, "remove favorite"},
        {12212, kBmpSearchButtonNormal, kBmpSearchButtonHover, kBmpSearchButtonPressed, 135, 554,
         "Click to search a channel"},
        {12214, kBmpCloseButtonNormal, kBmpCloseButtonHover, kBmpCloseButtonPressed, 135, 574,
         "Close"},
    };
    for (const Panel& p : buttons) {
        auto* button = new CSkinButton;
        button->CreateSkinButton(QString::fromLatin1(p.tip),
                                 kSkinButtonVisible | kSkinButtonTabStop, p.normal, p.hover,
                                 p.pressed, p.normal, kSkinKeyColour, this, p.command);
        button->move(p.x, p.y);
        button->SetButtonTip(QString::fromLatin1(p.tip), true);
    }
}
