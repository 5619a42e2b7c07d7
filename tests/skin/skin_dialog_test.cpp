// The tiled background dialog and the bitmap-shaped dialog (offscreen; the real window shape
// is checked in the display tests).
#include <gtest/gtest.h>

#include <QMouseEvent>
#include <QPixmap>
#include <QTest>

#include <algorithm>

#include "skin/bk_dialog_st.h"
#include "skin/skin_bitmap.h"
#include "skin/skin_resource_ids.h"
#include "skin/skinable_dialog.h"
#include "skin_test_support.h"

namespace {

QImage ResourceImage(int id) {
    SkinBitmap skin;
    EXPECT_TRUE(LoadSkinBitmap(skin, id));
    return skin.image.convertToFormat(QImage::Format_RGB32);
}

// A bitmap smaller than the window repeats from the top left; the last tiles are clipped.
TEST(CBkDialogST, SmallBitmapIsTiledAndClipped) {
    const QImage tile = ResourceImage(kBmpTransportBar);  // 300 x 35
    CBkDialogST dialog(134);
    dialog.resize(650, 80);
    EXPECT_EQ(dialog.SetBackgroundBitmap(kBmpTransportBar), 0);
    EXPECT_EQ(dialog.BitmapWidth(), 300);
    EXPECT_EQ(dialog.BitmapHeight(), 35);
    const QImage shown = dialog.grab().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(shown.size(), QSize(650, 80));
    const QPoint probes[] = {{0, 0},    {299, 34}, {300, 0}, {150, 17},
                             {451, 40}, {649, 79}, {605, 70}};
    for (const QPoint& p : probes) {
        SCOPED_TRACE(testing::Message() << p.x() << "," << p.y());
        EXPECT_EQ(shown.pixel(p), tile.pixel(p.x() % 300, p.y() % 35));
    }
}

// Extended instead of tiled: the bitmap once, then its last column to the right, its last row
// down, and its corner pixel in the rest.
TEST(CBkDialogST, ExtendedBitmapContinuesItsLastColumnAndRow) {
    const QImage picture = ResourceImage(kBmpTransportBar);  // 300 x 35
    CBkDialogST dialog(134);
    dialog.SetBackgroundPlacement(CBkDialogST::Placement::ExtendEdges);
    dialog.resize(650, 80);
    ASSERT_EQ(dialog.SetBackgroundBitmap(kBmpTransportBar), 0);
    const QImage shown = dialog.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const struct {
        QPoint shownAt, pictureAt;
    } probes[] = {{{0, 0}, {0, 0}},       {{150, 17}, {150, 17}}, {{299, 34}, {299, 34}},
                  {{300, 0}, {299, 0}},   {{649, 20}, {299, 20}}, {{140, 35}, {140, 34}},
                  {{140, 79}, {140, 34}}, {{500, 60}, {299, 34}}};
    for (const auto& p : probes) {
        SCOPED_TRACE(testing::Message() << p.shownAt.x() << "," << p.shownAt.y());
        EXPECT_EQ(shown.pixel(p.shownAt), picture.pixel(p.pictureAt));
    }
}

// On a screen of two device pixels per pixel the background is composed at that ratio: the
// bitmap's drawing at twice the size shows pixel for pixel, tiled or extended, not blown up.
TEST(CBkDialogST, SharpDrawingKeepsItsDevicePixelsWhenComposed) {
    QImage sharpImage = QImage(QStringLiteral(":/bitmaps/%1@2x.bmp").arg(kBmpTransportBar))
                            .convertToFormat(QImage::Format_RGB32);  // 600 x 70
    ASSERT_EQ(sharpImage.size(), QSize(600, 70));
    QPixmap sharp = QPixmap::fromImage(sharpImage);
    sharp.setDevicePixelRatio(2);
    const QSize client(650, 80);
    const QImage tiled = CBkDialogST::ComposeTiledBackground(sharp, client, Qt::black, 2)
                             .toImage()
                             .convertToFormat(QImage::Format_RGB32);
    const QImage extended = CBkDialogST::ComposeExtendedBackground(sharp, client, 2)
                                .toImage()
                                .convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(tiled.size(), client * 2);
    ASSERT_EQ(extended.size(), client * 2);
    for (int y = 0; y < 160; y += 3) {
        for (int x = 0; x < 1300; x += 7) {
            SCOPED_TRACE(testing::Message() << x << "," << y);
            ASSERT_EQ(tiled.pixel(x, y), sharpImage.pixel(x % 600, y % 70));
            ASSERT_EQ(extended.pixel(x, y), sharpImage.pixel(std::min(x, 599), std::min(y, 69)));
        }
    }
}

TEST(CBkDialogST, LargeBitmapIsClipped) {
    const QImage big = ResourceImage(kBmpMainBackground);  // 393 x 452
    CBkDialogST dialog(163);
    dialog.resize(120, 60);
    ASSERT_EQ(dialog.SetBackgroundBitmap(kBmpMainBackground), 0);
    const QImage shown = dialog.grab().toImage().convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < 60; y += 7)
        for (int x = 0; x < 120; x += 13) ASSERT_EQ(shown.pixel(x, y), big.pixel(x, y));
}

TEST(CBkDialogST, ReplacingAndFailingBitmaps) {
    CBkDialogST dialog(102);
    dialog.resize(100, 100);
    ASSERT_EQ(dialog.SetBackgroundBitmap(kBmpPlayerScreen), 0);
    EXPECT_TRUE(dialog.HasBackground());
    EXPECT_EQ(dialog.SetBackgroundBitmap(kBmpTransportBar), 0);
    EXPECT_EQ(dialog.BitmapWidth(), 300);

    // A missing resource: no background, still 0.
    EXPECT_EQ(dialog.SetBackgroundBitmap(skin_test::kMissingBitmapId), 0);
    EXPECT_FALSE(dialog.HasBackground());
    EXPECT_EQ(dialog.BitmapWidth(), 0);

    // A resource whose header cannot be read: 1, and no background kept.
    ASSERT_EQ(dialog.SetBackgroundBitmap(kBmpTransportBar), 0);
    EXPECT_EQ(dialog.SetBackgroundBitmap(skin_test::kBrokenBitmapId), 1);
    EXPECT_FALSE(dialog.HasBackground());

    // Without a background the dialog paints its plain window colour.
    const QImage shown = dialog.grab().toImage();
    EXPECT_EQ(QColor(shown.pixel(50, 50)), dialog.palette().color(QPalette::Window));
}

TEST(CSkinableDialog, ApplySkinSizesTheWindowToTheShape) {
    CSkinableDialog splash(221);
    ASSERT_TRUE(splash.ApplySkin(kBmpSplash, kSkinKeyColour));
    EXPECT_TRUE(splash.IsSkinned());
    EXPECT_EQ(splash.size(), QSize(197, 49));
    EXPECT_EQ(splash.SkinRegion().boundingRect(), QRect(0, 0, 197, 49));
    EXPECT_FALSE(splash.SkinRegion().contains(QPoint(0, 0)));
    EXPECT_EQ(splash.mask(), splash.SkinRegion());

    // The picture is the bitmap, at its own size.
    const QImage shown = splash.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QImage bitmap = ResourceImage(kBmpSplash);
    EXPECT_EQ(shown.pixel(98, 24), bitmap.pixel(98, 24));
    EXPECT_EQ(shown.pixel(60, 30), bitmap.pixel(60, 30));
    // The key colour is never painted, so it cannot show where a mask only limits input.
    EXPECT_EQ(bitmap.pixel(0, 0), kSkinKeyColour.rgb());
    EXPECT_NE(shown.pixel(0, 0), kSkinKeyColour.rgb());
}

TEST(CSkinableDialog, MissingSkinLeavesTheWindowAsItWas) {
    CSkinableDialog dialog(221);
    dialog.resize(150, 90);
    EXPECT_FALSE(dialog.ApplySkin(skin_test::kMissingBitmapId, kSkinKeyColour));
    EXPECT_FALSE(dialog.IsSkinned());
    EXPECT_EQ(dialog.size(), QSize(150, 90));
    EXPECT_TRUE(dialog.mask().isEmpty());
}

void SendMouse(QWidget* widget, QEvent::Type type, const QPoint& local, const QPoint& global,
               Qt::MouseButtons buttons) {
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, QPointF(local), QPointF(local), QPointF(global), button, buttons,
                      Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

// Dragging moves the window by exactly the pointer's travel, wherever it was grabbed.
TEST(CSkinableDialog, DragMovesByThePointersTravel) {
    CSkinableDialog splash(221);
    ASSERT_TRUE(splash.ApplySkin(kBmpSplash, kSkinKeyColour));
    splash.move(300, 200);
    splash.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&splash));
    const QPoint start = splash.pos();

    for (const QPoint& grab : {QPoint(5, 5), QPoint(150, 40)}) {
        SCOPED_TRACE(testing::Message() << grab.x() << "," << grab.y());
        const QPoint origin = splash.pos();
        const QPoint global = origin + grab;
        SendMouse(&splash, QEvent::MouseButtonPress, grab, global, Qt::LeftButton);
        EXPECT_TRUE(splash.IsDragging());
        SendMouse(&splash, QEvent::MouseMove, grab + QPoint(7, -3), global + QPoint(7, -3),
                  Qt::LeftButton);
        SendMouse(&splash, QEvent::MouseMove, grab + QPoint(30, 12), global + QPoint(37, 9),
                  Qt::LeftButton);
        EXPECT_EQ(splash.pos(), origin + QPoint(37, 9));
        SendMouse(&splash, QEvent::MouseButtonRelease, grab, global + QPoint(37, 9), Qt::NoButton);
        EXPECT_FALSE(splash.IsDragging());
        // Moving without the button does not move the window.
        SendMouse(&splash, QEvent::MouseMove, grab, global + QPoint(90, 90), Qt::NoButton);
        EXPECT_EQ(splash.pos(), origin + QPoint(37, 9));
    }
    EXPECT_EQ(splash.pos(), start + QPoint(74, 18));
}

}  // namespace
