// The self-drawn text label.
#include <gtest/gtest.h>

#include <QFontInfo>
#include <QMouseEvent>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>

#include "platform/launcher.h"
#include "skin/bk_dialog_st.h"
#include "skin/skin_bitmap.h"
#include "skin/skin_resource_ids.h"
#include "skin/text_label.h"

namespace {

// The band count equals the width up to 100 pixels and stays at 100 above that. Bands abut with no
// gap, together span the area exactly, start in the first colour and move steadily towards the
// second: red never falls, blue never rises, and green, 100 in both colours, stays 100.
TEST(CTextLabel, GradientUsesOneBandPerPixelBelowAHundred) {
    struct Case {
        int width, bands;
    };
    for (const Case& c :
         {Case{1, 1}, Case{60, 60}, Case{99, 99}, Case{100, 100}, Case{250, 100}, Case{333, 100}}) {
        SCOPED_TRACE(c.width);
        const QRect area(5, 2, c.width, 10);
        const auto bands =
            CTextLabel::GradientBands(area, QColor(0, 100, 255), QColor(255, 100, 0));
        ASSERT_EQ(static_cast<int>(bands.size()), c.bands);
        EXPECT_EQ(bands.front().rect.left(), area.left());
        EXPECT_EQ(bands.back().rect.right(), area.right());
        EXPECT_EQ(bands.front().colour, QColor(0, 100, 255));
        int covered = 0;
        for (std::size_t i = 0; i < bands.size(); ++i) {
            covered += bands[i].rect.width();
            if (i > 0) {
                EXPECT_EQ(bands[i].rect.left(), bands[i - 1].rect.right() + 1);
                EXPECT_GE(bands[i].colour.red(), bands[i - 1].colour.red());
                EXPECT_LE(bands[i].colour.blue(), bands[i - 1].colour.blue());
                EXPECT_EQ(bands[i].colour.green(), 100);
            }
        }
        EXPECT_EQ(covered, c.width);
        if (c.bands > 1) {
            // The last band comes within one band's share of the end colour: with 60 bands its red
            // must exceed 240 - 255 / 60 = 236.
            EXPECT_GT(bands.back().colour.red(), 240 - 255 / c.bands);
        }
    }
    // An area of zero width yields no bands at all.
    EXPECT_TRUE(CTextLabel::GradientBands(QRect(0, 0, 0, 10), Qt::red, Qt::blue).empty());
}

// MulDiv rounds half away from zero, 2.5 to 3 and -2.5 to -3, and gives -1 for a zero divisor.
// Sizes scale by 6 over the average character width and 13 over the font height, so 6 and 13 leave
// a size unchanged, and 4 and 2 give 10 * 6 / 4 = 15 and 3 * 13 / 2 = 19.5, rounded to 20.
TEST(CTextLabel, ReferenceFontScalingRoundsToNearest) {
    EXPECT_EQ(CTextLabel::MulDiv(5, 1, 2), 3);
    EXPECT_EQ(CTextLabel::MulDiv(-5, 1, 2), -3);
    EXPECT_EQ(CTextLabel::MulDiv(7, 1, 0), -1);
    EXPECT_EQ(CTextLabel::ScaleToReferenceFont(QSize(240, 19), 6, 13), QSize(240, 19));
    // 240 * 6 / 7 = 205.71 and 19 * 13 / 16 = 15.44.
    EXPECT_EQ(CTextLabel::ScaleToReferenceFont(QSize(240, 19), 7, 16), QSize(206, 15));
    EXPECT_EQ(CTextLabel::ScaleToReferenceFont(QSize(10, 3), 4, 2), QSize(15, 20));
}

// The expected size is worked out from the label's own font metrics, the same inputs Attach is
// expected to use: the position is kept, only the size rescales, and the description falls back to
// Lucida Sans at a height of -10.
TEST(CTextLabel, AttachRescalesWithTheControlsFont) {
    QWidget parent;
    CTextLabel label(&parent);
    label.setGeometry(10, 20, 240, 19);
    const QFontMetrics metrics(label.font());
    const QSize expected = CTextLabel::ScaleToReferenceFont(
        QSize(240, 19), CTextLabel::AverageCharWidth(metrics), metrics.height());
    label.Attach();
    EXPECT_EQ(label.pos(), QPoint(10, 20));
    EXPECT_EQ(label.size(), expected);
    EXPECT_EQ(label.Description().face, QStringLiteral("Lucida Sans"));
    EXPECT_EQ(label.Description().height, -10);  // 8 points
}

// Each point size is stored as a negative pixel height, and the font built from it really renders
// at that pixel size; the four cases pin the conversion, such as 10 points to 13 pixels. The style
// setters chain, and each can be turned back off, as bold is here.
TEST(CTextLabel, PointSizeRule) {
    CTextLabel label;
    struct Case {
        int points, pixels;
    };
    for (const Case& c : {Case{8, 10}, Case{9, 12}, Case{10, 13}, Case{12, 16}}) {
        SCOPED_TRACE(c.points);
        label.UseFace(QStringLiteral("DejaVu Sans")).UsePointSize(c.points);
        EXPECT_EQ(label.Description().height, -c.pixels);
        EXPECT_EQ(QFontInfo(label.LabelFont()).pixelSize(), c.pixels);
    }
    label.UseBold(true).UseItalic(true).UseUnderline(true);
    EXPECT_EQ(label.LabelFont().weight(), QFont::Bold);
    EXPECT_TRUE(label.LabelFont().italic());
    EXPECT_TRUE(label.LabelFont().underline());
    label.UseBold(false);
    EXPECT_EQ(label.LabelFont().weight(), QFont::Normal);
}

// A parent showing a tiled bitmap and a transparent label over it.
class TransparentLabelTest : public testing::Test {
protected:
    // The label sits inside a dialog tiling the transport bar bitmap, transparent and with wide
    // bold yellow letters, so drawn text is easy to tell from the tile.
    void SetUp() override {
        m_dialog.setWindowFlags(Qt::Widget);
        m_dialog.resize(400, 120);
        ASSERT_EQ(m_dialog.SetBackgroundBitmap(kBmpTransportBar), 0);
        SkinBitmap skin;
        ASSERT_TRUE(LoadSkinBitmap(skin, kBmpTransportBar));
        m_tile = skin.image.convertToFormat(QImage::Format_RGB32);
        m_label = new CTextLabel(&m_dialog);
        m_label->setGeometry(20, 5, 300, 30);
        m_label->UseTransparency(true)
            .UseFace(QStringLiteral("DejaVu Sans"))
            .UsePointSize(16)
            .UseBold(true)
            .UseTextColour(QColor(255, 255, 0))
            .UseText(QStringLiteral("WWWWWWWWWW"));
        m_dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_dialog));
    }

    // Counts the label's pixels that differ from the background bitmap, as the window shows
    // them: read back from the window's own surface, so only what was repainted has changed.
    int PixelsUnlikeBackground() {
        // Lets pending repaints run before the window's surface is read, so the count reflects the
        // latest text.
        QApplication::processEvents();
        const QImage shown = m_dialog.screen()
                                 ->grabWindow(m_dialog.winId())
                                 .toImage()
                                 .convertToFormat(QImage::Format_RGB32);
        int differing = 0;
        const QRect area = m_label->geometry();
        // The background tiles from the dialog's top left, so a dialog pixel at (x, y) should
        // equal the tile pixel at (x mod width, y mod height) wherever the label leaves it
        // unpainted.
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                if (shown.pixel(x, y) != m_tile.pixel(x % m_tile.width(), y % m_tile.height()))
                    ++differing;
        return differing;
    }

    CBkDialogST m_dialog{134};
    CTextLabel* m_label = nullptr;
    QImage m_tile;
};

// Ten W's change more than 200 pixels but fewer than three quarters of the 300 x 30 label. After
// the text becomes a single i, fewer than a fifth as many differ, so the old letters were
// repainted with the bitmap behind them; empty text leaves the bitmap untouched.
TEST_F(TransparentLabelTest, ShowsTheBitmapAroundItsLettersAlsoAfterAChange) {
    const int withText = PixelsUnlikeBackground();
    EXPECT_GT(withText, 200);               // the letters are drawn
    EXPECT_LT(withText, 300 * 30 * 3 / 4);  // and the bitmap shows around them
    m_label->UseText(QStringLiteral("i"));
    const int shortText = PixelsUnlikeBackground();
    EXPECT_GT(shortText, 0);
    EXPECT_LT(shortText, withText / 5);  // no trace of the old letters
    m_label->UseText(QString());
    EXPECT_EQ(PixelsUnlikeBackground(), 0);
}

// Opaque, the label fills its whole area, corner to corner, with its background colour.
TEST_F(TransparentLabelTest, OpaqueLabelCoversTheBitmap) {
    m_label->UseTransparency(false).UseBackground(QColor(10, 200, 30)).UseText(QString());
    const QImage shown = m_label->grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(QColor(shown.pixel(5, 5)), QColor(10, 200, 30));
    EXPECT_EQ(QColor(shown.pixel(299, 29)), QColor(10, 200, 30));
}

// A text that fits leaves the label still; a longer one starts scrolling, and its offset must pass
// 20 pixels within ten seconds. Widening the label until the text fits stops the scroll and
// returns the offset to 0, and turning scrolling off stops it as well.
TEST(CTextLabel, ALineWiderThanTheLabelScrollsThroughItAndOneThatFitsStandsStill) {
    CTextLabel label;
    label.resize(120, 20);
    label.UseBackground(QColor(0, 0, 0)).UseTextColour(QColor(255, 255, 255)).UseScrolling(true);
    label.show();
    label.UseText(QStringLiteral("Loop Radio"));
    EXPECT_FALSE(label.IsScrolling());

    label.UseText(QStringLiteral("Loop Radio, Playing \u2014 Artist One - A Song Too Long To Fit"));
    EXPECT_TRUE(label.IsScrolling());
    const QImage before = label.grab().toImage();
    ASSERT_TRUE(QTest::qWaitFor([&] { return label.ScrollOffset() > 20; }, 10000));
    EXPECT_NE(label.grab().toImage(), before) << "the words moved";

    // A longer window: it fits and stands at its start again.
    label.resize(1200, 20);
    EXPECT_FALSE(label.IsScrolling());
    EXPECT_EQ(label.ScrollOffset(), 0);
    label.resize(120, 20);
    label.UseScrolling(false);
    EXPECT_FALSE(label.IsScrolling());
}

// On the red background (200, 0, 0) only the white text has green above 128, so the count measures
// visible letters. Blinking must reach an off phase with none of them, and stopping it clears the
// off phase and shows the text again at once.
TEST(CTextLabel, BlinkOffPhaseDrawsInTheBackgroundColour) {
    CTextLabel label;
    label.resize(120, 30);
    label.UseBackground(QColor(200, 0, 0))
        .UseTextColour(QColor(255, 255, 255))
        .UsePointSize(14)
        .UseText(QStringLiteral("BLINK"));
    auto whitePixels = [&label] {
        const QImage shown = label.grab().toImage().convertToFormat(QImage::Format_RGB32);
        int count = 0;
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x)
                if (qGreen(shown.pixel(x, y)) > 128) ++count;
        return count;
    };
    EXPECT_GT(whitePixels(), 10);
    label.BlinkText(true);
    EXPECT_TRUE(label.IsBlinking());
    // Polls for up to 30 seconds until the blink reaches its off phase.
    ASSERT_TRUE(QTest::qWaitFor([&label] { return label.IsFlashOff(); }, 30000));
    EXPECT_EQ(whitePixels(), 0);
    label.BlinkText(false);
    EXPECT_FALSE(label.IsBlinking());
    EXPECT_FALSE(label.IsFlashOff());
    EXPECT_GT(whitePixels(), 10);
}

// The hover colour and underline appear once a move event has marked the label as hovered, and
// both go away again on leave.
TEST(CTextLabel, HoverColourAndUnderlineFollowThePointer) {
    QWidget parent;
    auto* label = new CTextLabel(QStringLiteral("Click here for help"), &parent);
    label->setGeometry(0, 0, 150, 20);
    label->UseTextColour(QColor(10, 10, 10)).UseHoverColour(true, QColor(0, 0, 255));
    parent.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&parent));
    QMouseEvent move(QEvent::MouseMove, QPointF(10, 10),
                     QPointF(label->mapToGlobal(QPoint(10, 10))), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(label, &move);
    // The test polls for the hovered state instead of checking it right after the move event.
    ASSERT_TRUE(QTest::qWaitFor([label] { return label->IsHovered(); }, 30000));
    EXPECT_EQ(label->TextColour(), QColor(0, 0, 255));
    EXPECT_TRUE(label->LabelFont().underline());
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(label, &leave);
    EXPECT_FALSE(label->IsHovered());
    EXPECT_EQ(label->TextColour(), QColor(10, 10, 10));
    EXPECT_FALSE(label->LabelFont().underline());
}

// Records the clicks that reach it.
class ClickRecorder : public QWidget {
public:
    int presses = 0;

protected:
    // Counts only the presses that reach the parent, which tells whether the label kept a click or
    // let it through.
    void mousePressEvent(QMouseEvent*) override { ++presses; }
};

// CLaunchRecorder records what would be opened instead of opening it. Without the notify style the
// click falls through to the parent. In notify mode the label emits Notify with its control id
// 1020 and code 0x8200 and keeps the click; in link mode it opens its own text as a URL and emits
// no further Notify.
TEST(CTextLabel, NotifyOpenOrPassTheClickOn) {
    ClickRecorder parent;
    auto* label =
        new CTextLabel(QStringLiteral("http://www.zentavo.example/kvo/index.html"), &parent);
    label->setGeometry(0, 0, 200, 20);
    label->SetControlId(1020);
    CLaunchRecorder launcher;
    label->SetLauncher(&launcher);
    QSignalSpy notified(label, &CTextLabel::Notify);
    parent.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&parent));

    // Without the notify style the parent gets the click.
    EXPECT_FALSE(label->HasNotifyStyle());
    QTest::mouseClick(label, Qt::LeftButton, {}, QPoint(20, 10));
    EXPECT_EQ(parent.presses, 1);
    EXPECT_EQ(notified.count(), 0);
    EXPECT_TRUE(launcher.Targets().empty());

    // Notify mode: the parent is told, nothing is opened.
    label->UseLinkMode(true, true);
    QTest::mouseClick(label, Qt::LeftButton, {}, QPoint(20, 10));
    ASSERT_EQ(notified.count(), 1);
    EXPECT_EQ(notified.at(0).at(0).toInt(), 1020);
    EXPECT_EQ(notified.at(0).at(1).toInt(), 0x8200);
    EXPECT_TRUE(launcher.Targets().empty());
    EXPECT_EQ(parent.presses, 1);

    // Link mode: the label's own text is opened.
    label->UseLinkMode(true, false);
    QTest::mouseClick(label, Qt::LeftButton, {}, QPoint(20, 10));
    EXPECT_EQ(notified.count(), 1);
    ASSERT_EQ(launcher.Targets().size(), 1u);
    EXPECT_EQ(launcher.Targets()[0],
              QUrl(QStringLiteral("http://www.zentavo.example/kvo/index.html")));
}

// Blue text on black has no pixel with both red and green above 200, so any such pixel comes from
// the raised effect, which must add more than five.
TEST(CTextLabel, RaisedAndRotatedTextDraw) {
    CTextLabel label;
    label.resize(100, 100);
    label.UseBackground(QColor(0, 0, 0))
        .UseTextColour(QColor(0, 0, 255))
        .UsePointSize(14)
        .UseText(QStringLiteral("IIIIII"));
    // Counts every pixel of a fresh grab that passes the given test.
    auto columnsWith = [&label](auto test) {
        const QImage shown = label.grab().toImage().convertToFormat(QImage::Format_RGB32);
        int count = 0;
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x)
                if (test(QColor(shown.pixel(x, y)))) ++count;
        return count;
    };
    EXPECT_EQ(columnsWith([](const QColor& c) { return c.red() > 200 && c.green() > 200; }), 0);
    label.UseRaisedText(true, true);
    EXPECT_GT(columnsWith([](const QColor& c) { return c.red() > 200 && c.green() > 200; }), 5);

    // Rotated by 90 degrees the letters stand across: the text's extent is taller than wide.
    label.UseRaisedText(false).UseRotation(90, true);
    const QImage shown = label.grab().toImage().convertToFormat(QImage::Format_RGB32);
    QRect extent;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            if (qBlue(shown.pixel(x, y)) > 128) extent |= QRect(x, y, 1, 1);
    ASSERT_FALSE(extent.isEmpty());
    EXPECT_GT(extent.height(), extent.width() * 2);
}

}  // namespace
