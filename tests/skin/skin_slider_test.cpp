// The bitmap slider as the transport bar sets it up.
#include <gtest/gtest.h>

#include <QPainter>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>

#include "skin/hand_cursor.h"
#include "skin/image_strip.h"
#include "skin/skin_bitmap.h"
#include "skin/skin_resource_ids.h"
#include "skin/skin_slider.h"
#include "skin/skin_thumb.h"

namespace {

QImage Image(int id) {
    SkinBitmap skin;
    EXPECT_TRUE(LoadSkinBitmap(skin, id));
    return skin.image.convertToFormat(QImage::Format_RGB32);
}

// Builds the slider as the transport bar does: a 6 x 12 thumb strip, two channel images, range
// 0..100 at 50 and single step 0, all inside a shown 200 x 40 parent so that grabs and mouse
// events reach real, exposed widgets.
class SkinSliderTest : public testing::Test {
protected:
    void SetUp() override {
        m_parent.resize(200, 40);
        m_slider = new CSkinSlider(&m_parent);
        m_slider->SetSliderCursor(GetHandCursor());
        m_slider->SetThumbCursor(GetHandCursor());
        m_slider->UseThumbImage(kBmpSliderThumb, 6, 12);
        m_slider->UseChannelImages(kBmpSliderRight, kBmpSliderLeft);
        m_slider->SetChannelOffset(3);
        m_slider->setRange(0, 100);
        // A single step of 0 is what keeps the arrow keys from moving the value, as
        // ArrowKeysDoNothingWithLineSizeZero checks.
        m_slider->setSingleStep(0);
        m_slider->setValue(50);
        m_slider->move(40, 10);
        m_parent.show();
        // The parent is exposed before the channel images are loaded, so every test starts with
        // the slider laid out and painted at value 50.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_parent));
        m_left = Image(kBmpSliderLeft);
        m_right = Image(kBmpSliderRight);
    }

    // Grabs the slider alone, in RGB32, so its pixels can be compared with the channel bitmaps at
    // the same coordinates.
    QImage Shown() { return m_slider->grab().toImage().convertToFormat(QImage::Format_RGB32); }

    QWidget m_parent;
    CSkinSlider* m_slider = nullptr;
    QImage m_left, m_right;
};

// The slider is expected to take its 90 x 15 size from its images. A second UseThumbImage must
// reuse the one thumb child rather than add another, and both widgets carry the hand cursor.
TEST_F(SkinSliderTest, TakesItsImagesSizeAndOneThumb) {
    EXPECT_EQ(m_slider->size(), QSize(90, 15));
    ASSERT_NE(m_slider->Thumb(), nullptr);
    EXPECT_EQ(m_slider->Thumb()->size(), QSize(6, 12));
    // The 6 x 12 cells split the thumb bitmap into three cells, which CellsFollowHoverAndPress
    // below shows in use as cells 0, 1 and 2.
    EXPECT_EQ(m_slider->Thumb()->Strip().CellCount(), 3);
    CSkinThumb* first = m_slider->Thumb();
    m_slider->UseThumbImage(kBmpSliderThumb, 6, 12);
    EXPECT_EQ(m_slider->Thumb(), first);
    EXPECT_EQ(m_slider->findChildren<CSkinThumb*>().size(), 1);
    EXPECT_EQ(m_slider->cursor().shape(), GetHandCursor().shape());
    EXPECT_EQ(m_slider->Thumb()->cursor().shape(), GetHandCursor().shape());
}

// The thumb is 6 wide on a 90 wide slider, so it travels 84 pixels: value 0 puts it at x 0, value
// 100 at x 84 and value 50 at 42. Left of the thumb the groove shows the left image and right of
// it the right image, column for column.
TEST_F(SkinSliderTest, ChannelAtZeroAndAtHundred) {
    const int row = 9;  // through the channel's groove
    m_slider->setValue(0);
    QImage shown = Shown();
    EXPECT_EQ(m_slider->Thumb()->pos(), QPoint(0, 3));
    for (int x = 6; x < 90; ++x) ASSERT_EQ(shown.pixel(x, row), m_right.pixel(x, row)) << x;

    m_slider->setValue(100);
    shown = Shown();
    EXPECT_EQ(m_slider->Thumb()->pos(), QPoint(84, 3));
    for (int x = 0; x < 84; ++x) ASSERT_EQ(shown.pixel(x, row), m_left.pixel(x, row)) << x;
    // Without this check the comparisons above could pass with two identical images.
    EXPECT_NE(m_left.pixel(40, row), m_right.pixel(40, row));  // the two looks differ at all

    m_slider->setValue(50);
    shown = Shown();
    EXPECT_EQ(shown.pixel(20, row), m_left.pixel(20, row));
    EXPECT_EQ(shown.pixel(70, row), m_right.pixel(70, row));
}

// Each wheel event, up, down or several notches at once, is accepted by the slider so it goes no
// further, yet neither the value nor valueChanged changes.
TEST_F(SkinSliderTest, WheelDoesNotMoveIt) {
    QSignalSpy changes(m_slider, &QSlider::valueChanged);
    for (int delta : {120, -120, 480}) {
        QWheelEvent wheel(QPointF(45, 7), QPointF(m_slider->mapToGlobal(QPoint(45, 7))), QPoint(),
                          QPoint(0, delta), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(m_slider, &wheel);
        EXPECT_TRUE(wheel.isAccepted());
    }
    EXPECT_EQ(m_slider->value(), 50);
    EXPECT_EQ(changes.count(), 0);
}

// With single step 0 a key step moves by nothing, so one right and two lefts leave the value at
// 50.
TEST_F(SkinSliderTest, ArrowKeysDoNothingWithLineSizeZero) {
    m_slider->setFocus();
    QTest::keyClick(m_slider, Qt::Key_Right);
    QTest::keyClick(m_slider, Qt::Key_Left);
    QTest::keyClick(m_slider, Qt::Key_Left);
    EXPECT_EQ(m_slider->value(), 50);
}

// The tooltip of both slider and thumb is the value followed by a percent sign, checked at both
// ends of the range and next to them.
TEST_F(SkinSliderTest, ToolTipReadsThePercentage) {
    for (int value : {0, 1, 50, 99, 100}) {
        m_slider->setValue(value);
        const QString expected = QString::number(value) + QLatin1Char('%');
        EXPECT_EQ(m_slider->toolTip(), expected);
        EXPECT_EQ(m_slider->Thumb()->toolTip(), expected);
    }
}

// Pressing the thumb shows its pressed cell 2. Moving the pointer from x 3 to x 45 within the
// thumb drags it 42 of its 84 pixels of travel, half the range, so the value becomes 50 during the
// move and stays there after release.
TEST_F(SkinSliderTest, DraggingTheThumbMovesThePosition) {
    m_slider->setValue(0);
    CSkinThumb* thumb = m_slider->Thumb();
    QTest::mousePress(thumb, Qt::LeftButton, {}, QPoint(3, 6));
    EXPECT_EQ(thumb->CurrentCell(), 2);
    // A raw move event is sent with the left button held, so the thumb sees a drag and not a
    // hover.
    QMouseEvent move(QEvent::MouseMove, QPointF(45, 6), QPointF(thumb->mapToGlobal(QPoint(45, 6))),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(thumb, &move);
    EXPECT_EQ(m_slider->value(), 50);  // 42 of 84 pixels of travel
    QTest::mouseRelease(thumb, Qt::LeftButton, {}, QPoint(45, 6));
    EXPECT_EQ(m_slider->value(), 50);
    EXPECT_EQ(m_slider->toolTip(), QStringLiteral("50%"));
}

// The page step is a fifth of the range, 100 / 5 = 20. The cases run in order, each starting where
// the last stopped: x 87 lies right of the thumb, giving 70, 90 and then 100 where the range ends;
// x 2 lies left of it, giving 80 and then 60.
TEST_F(SkinSliderTest, APressInTheChannelStepsByAPageTowardsThePointer) {
    EXPECT_EQ(m_slider->pageStep(), 20) << "a fifth of the range, as a track bar";
    struct Case {
        int x;
        int expected;
    };
    // The thumb stands at 50 (pixels 42..47); steps stop at the range's ends.
    const Case cases[] = {{87, 70}, {87, 90}, {87, 100}, {2, 80}, {2, 60}};
    for (const Case& c : cases) {
        QTest::mouseClick(m_slider, Qt::LeftButton, {}, QPoint(c.x, 7));
        EXPECT_EQ(m_slider->value(), c.expected) << c.x;
    }
    // With range 0..4 a fifth is 4 / 5 = 0, so the step is raised to 1.
    m_slider->setRange(0, 4);
    EXPECT_EQ(m_slider->pageStep(), 1) << "never less than one";
}

}  // namespace

namespace {

// Cell counts follow the strip's direction: 18 / 6 gives 3 cells side by side, 36 / 12 gives 3
// stacked, a cell size of 0 x 0 takes the whole image as one cell, and 20 / 7 gives 2 with the 6
// leftover columns dropped. An id with no resource leaves the strip unloaded.
TEST(ImageStrip, CellsFollowTheStripsOrientation) {
    struct Case {
        QSize size;
        int cellWidth, cellHeight;
        bool vertical;
        int cells;
    };
    const Case cases[] = {
        {{18, 12}, 6, 12, false, 3},  // the volume thumb
        {{12, 36}, 12, 12, true, 3},
        {{90, 15}, 0, 0, false, 1},   // a whole image
        {{20, 10}, 7, 10, false, 2},  // a partial last cell is not a cell
    };
    for (const Case& c : cases) {
        QPixmap pixmap(c.size);
        pixmap.fill(Qt::black);
        ImageStrip strip;
        ASSERT_TRUE(strip.SetImage(pixmap, c.cellWidth, c.cellHeight));
        EXPECT_EQ(strip.IsVertical(), c.vertical);
        EXPECT_EQ(strip.CellCount(), c.cells);
    }
    ImageStrip missing;
    EXPECT_FALSE(missing.Load(9999));
    EXPECT_FALSE(missing.IsLoaded());
}

// Three 3 x 3 cells, red, green and blue, lie side by side in a 9 x 3 image. The draw offset (2,
// 1) is added to the target point, so cell 1 drawn at (4, 4) covers (6, 5) to (8, 7) and (5, 5)
// stays white; cell 3 is past the last cell and draws nothing.
TEST(ImageStrip, DrawsTheChosenCellAtTheOffset) {
    QImage cells(9, 3, QImage::Format_RGB32);
    const QRgb colours[] = {qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255)};
    for (int x = 0; x < 9; ++x)
        for (int y = 0; y < 3; ++y) cells.setPixel(x, y, colours[x / 3]);
    ImageStrip strip;
    ASSERT_TRUE(strip.SetImage(QPixmap::fromImage(cells), 3, 3));
    strip.SetDrawOffset(QPoint(2, 1));
    QImage target(10, 10, QImage::Format_RGB32);
    target.fill(Qt::white);
    {
        QPainter painter(&target);
        strip.DrawCell(painter, 1, QPoint(4, 4));
        strip.DrawCell(painter, 3, QPoint(0, 0));  // no such cell: nothing
    }
    EXPECT_EQ(target.pixel(6, 5), colours[1]);
    EXPECT_EQ(target.pixel(8, 7), colours[1]);
    EXPECT_EQ(target.pixel(5, 5), qRgb(255, 255, 255));
    EXPECT_EQ(target.pixel(0, 0), qRgb(255, 255, 255));
}

// A strip made from a drawing at twice the size counts and draws cells in the bitmap's own
// pixels, each showing its own finer pixels on a surface of the same ratio.
TEST(ImageStrip, SharpDrawingKeepsTheBitmapsCells) {
    // At a ratio of 2 the 18 x 6 image measures 9 x 3 in the bitmap's own pixels, so 3 x 3 cells
    // give three. On the 20 x 20 target at the same ratio, cell 1 at (4, 4) lands at device pixel
    // (8, 8) and copies device columns 6 to 11 of the image unscaled; (14, 8) lies past it and
    // stays white.
    QImage cells(18, 6, QImage::Format_RGB32);  // three cells of 3 x 3, drawn at twice the size
    for (int x = 0; x < 18; ++x)
        for (int y = 0; y < 6; ++y) cells.setPixel(x, y, qRgb(x * 10, y * 40, 0));
    QPixmap sharp = QPixmap::fromImage(cells);
    sharp.setDevicePixelRatio(2);
    ImageStrip strip;
    ASSERT_TRUE(strip.SetImage(sharp, 3, 3));
    EXPECT_EQ(strip.CellCount(), 3);
    EXPECT_EQ(strip.Width(), 9);
    EXPECT_EQ(strip.Height(), 3);
    QImage target(20, 20, QImage::Format_RGB32);
    target.setDevicePixelRatio(2);
    target.fill(Qt::white);
    {
        QPainter painter(&target);
        strip.DrawCell(painter, 1, QPoint(4, 4));
    }
    for (int x = 0; x < 6; ++x)
        for (int y = 0; y < 6; ++y) EXPECT_EQ(target.pixel(8 + x, 8 + y), cells.pixel(6 + x, y));
    EXPECT_EQ(target.pixel(14, 8), qRgb(255, 255, 255));
}

// An enter event shows cell 1, a press cell 2, a release while still over the thumb cell 1 again,
// and leaving cell 0.
TEST(CSkinThumb, CellsFollowHoverAndPress) {
    QWidget parent;
    auto* thumb = new CSkinThumb(&parent);
    ASSERT_TRUE(thumb->LoadImage(kBmpSliderThumb, 6, 12));
    parent.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&parent));
    QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(thumb->mapToGlobal(QPoint(2, 2))));
    QApplication::sendEvent(thumb, &enter);
    EXPECT_EQ(thumb->CurrentCell(), 1);
    QTest::mousePress(thumb, Qt::LeftButton, {}, QPoint(2, 2));
    EXPECT_EQ(thumb->CurrentCell(), 2);
    QTest::mouseRelease(thumb, Qt::LeftButton, {}, QPoint(2, 2));
    EXPECT_EQ(thumb->CurrentCell(), 1);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(thumb, &leave);
    EXPECT_EQ(thumb->CurrentCell(), 0);
}

}  // namespace
