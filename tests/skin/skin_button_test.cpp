// Bitmap buttons: shape, hover, press, disabled image, commands and tooltip.
#include <gtest/gtest.h>

#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>

#include "skin/skin_bitmap.h"
#include "skin/skin_button.h"
#include "skin/skin_resource_ids.h"

namespace {

constexpr int kCommand = 12102;

// Each test gets a shown parent holding a Browse button at (11, 46) that uses the normal image
// also when disabled.
class SkinButtonTest : public testing::Test {
protected:
    void SetUp() override {
        m_parent.resize(200, 100);
        m_button = new CSkinButton;
        ASSERT_TRUE(m_button->CreateSkinButton(
            QStringLiteral("Click to browse a channel to watch"),
            kSkinButtonVisible | kSkinButtonTabStop, kBmpBrowseNormal, kBmpBrowseHover,
            kBmpBrowsePressed, kBmpBrowseNormal, kSkinKeyColour, &m_parent, kCommand));
        m_button->move(11, 46);
        m_parent.show();
        // The window must be exposed before grab() and mapToGlobal give real pixels and positions.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_parent));
    }

    // Sends a mouse event straight to the button, with the button state Qt would report. m_held
    // tracks a press until its release, so moves during a drag carry the left button.
    void Send(QEvent::Type type, const QPoint& pos, Qt::MouseButton button = Qt::LeftButton) {
        const Qt::MouseButtons buttons =
            (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick ||
             (type == QEvent::MouseMove && m_held))
                ? Qt::MouseButtons(Qt::LeftButton)
                : Qt::MouseButtons(Qt::NoButton);
        if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick) m_held = true;
        if (type == QEvent::MouseButtonRelease) m_held = false;
        // Move events name no changed button; the held set travels in buttons.
        QMouseEvent event(type, QPointF(pos), QPointF(m_button->mapToGlobal(pos)),
                          type == QEvent::MouseMove ? Qt::NoButton : button, buttons,
                          Qt::NoModifier);
        QApplication::sendEvent(m_button, &event);
    }

    QWidget m_parent;
    CSkinButton* m_button = nullptr;
    bool m_held = false;
};

TEST_F(SkinButtonTest, TakesTheSizeOfItsShape) {
    // 80 x 18 is both the Browse bitmap's size and its shape's bounding box, and the tab-stop flag
    // gives tab focus.
    EXPECT_EQ(m_button->size(), QSize(80, 18));
    EXPECT_EQ(m_button->CommandId(), kCommand);
    EXPECT_EQ(m_button->text(), QStringLiteral("Click to browse a channel to watch"));
    EXPECT_EQ(m_button->ButtonRegion().boundingRect(), QRect(0, 0, 80, 18));
    EXPECT_EQ(m_button->focusPolicy(), Qt::TabFocus);
}

TEST_F(SkinButtonTest, MagentaCornerNeitherLightsNorClicks) {
    QSignalSpy commands(m_button, &CSkinButton::Command);
    // (0, 0) lies in a cut-out corner, so moving there sets no hover and the image stays normal.
    Send(QEvent::MouseMove, QPoint(0, 0));
    EXPECT_FALSE(m_button->IsHover());
    EXPECT_EQ(m_button->CurrentImage(), CSkinButton::Image::Normal);
    // A press and release inside the corner send no command.
    Send(QEvent::MouseButtonPress, QPoint(0, 0));
    Send(QEvent::MouseButtonRelease, QPoint(0, 0));
    EXPECT_EQ(commands.count(), 0);

    Send(QEvent::MouseMove, QPoint(40, 9));
    EXPECT_TRUE(m_button->IsHover());
    EXPECT_EQ(m_button->CurrentImage(), CSkinButton::Image::Hover);
    Send(QEvent::MouseMove, QPoint(79, 17));  // back onto a cut-out corner
    EXPECT_FALSE(m_button->IsHover());
}

TEST_F(SkinButtonTest, ClickOverTheShapeSendsItsCommand) {
    QSignalSpy commands(m_button, &CSkinButton::Command);
    Send(QEvent::MouseMove, QPoint(40, 9));
    Send(QEvent::MouseButtonPress, QPoint(40, 9));
    // Pressing over the shape shows the pressed image. Releasing there sends Command with the id,
    // and the image returns to hover because the pointer is still over the button.
    EXPECT_EQ(m_button->CurrentImage(), CSkinButton::Image::Pressed);
    Send(QEvent::MouseButtonRelease, QPoint(40, 9));
    ASSERT_EQ(commands.count(), 1);
    EXPECT_EQ(commands.at(0).at(0).toInt(), kCommand);
    EXPECT_EQ(m_button->CurrentImage(), CSkinButton::Image::Hover);
}

TEST_F(SkinButtonTest, PressDragOffAndReleaseSendsNothing) {
    QSignalSpy commands(m_button, &CSkinButton::Command);
    Send(QEvent::MouseMove, QPoint(40, 9));
    Send(QEvent::MouseButtonPress, QPoint(40, 9));
    // Dragging off while held clears hover, and the release outside then sends nothing.
    Send(QEvent::MouseMove, QPoint(120, 40));
    Send(QEvent::MouseButtonRelease, QPoint(120, 40));
    EXPECT_EQ(commands.count(), 0);
    EXPECT_FALSE(m_button->IsHover());
    EXPECT_EQ(m_button->CurrentImage(), CSkinButton::Image::Normal);

    // What is shown is the normal image.
    SkinBitmap normal;
    ASSERT_TRUE(LoadSkinBitmap(normal, kBmpBrowseNormal));
    const QImage shown = m_button->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QImage expected = normal.image.convertToFormat(QImage::Format_RGB32);
    // Pixels are compared inside the shape, away from the cut corners.
    EXPECT_EQ(shown.pixel(40, 9), expected.pixel(40, 9));
    EXPECT_EQ(shown.pixel(20, 5), expected.pixel(20, 5));
}

TEST_F(SkinButtonTest, DoubleClickSendsTwoCommands) {
    QSignalSpy commands(m_button, &CSkinButton::Command);
    Send(QEvent::MouseButtonPress, QPoint(40, 9));
    Send(QEvent::MouseButtonRelease, QPoint(40, 9));
    // Qt reports the second press of a double click as MouseButtonDblClick; the button takes it as
    // a press, so two commands go out.
    Send(QEvent::MouseButtonDblClick, QPoint(40, 9));
    Send(QEvent::MouseButtonRelease, QPoint(40, 9));
    EXPECT_EQ(commands.count(), 2);
}

TEST_F(SkinButtonTest, SpaceKeyClicksLikeTheMouse) {
    QSignalSpy commands(m_button, &CSkinButton::Command);
    // The test expects a space key click to send the same command as a mouse click.
    QTest::keyClick(m_button, Qt::Key_Space);
    ASSERT_EQ(commands.count(), 1);
    EXPECT_EQ(commands.at(0).at(0).toInt(), kCommand);
}

TEST_F(SkinButtonTest, TooltipFollowsSetButtonTip) {
    m_button->SetButtonTip(QStringLiteral("Help"), true);
    EXPECT_EQ(m_button->toolTip(), QStringLiteral("Help"));
    // The flag switches the tooltip on or off: false clears it even when text is given.
    m_button->SetButtonTip(QStringLiteral("Help"), false);
    EXPECT_TRUE(m_button->toolTip().isEmpty());
}

// The transport Play button: disabled shows its own image even while pointed at.
TEST(SkinButton, DisabledImageEvenUnderThePointer) {
    QWidget parent;
    parent.resize(100, 100);
    auto* play = new CSkinButton;
    ASSERT_TRUE(play->CreateSkinButton(QStringLiteral("Play the media"), kSkinButtonVisible,
                                       kBmpPlayNormal, kBmpPlayHover, kBmpPlayNormal,
                                       kBmpPlayDisabled, kSkinKeyColour, &parent, 12206));
    parent.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&parent));
    QSignalSpy commands(play, &CSkinButton::Command);
    QMouseEvent move(QEvent::MouseMove, QPointF(12, 12), QPointF(play->mapToGlobal(QPoint(12, 12))),
                     Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(play, &move);
    ASSERT_TRUE(play->IsHover());
    // Being disabled wins over hover, but hover is kept, so enabling the button again shows the
    // hover image.
    play->setEnabled(false);
    EXPECT_EQ(play->CurrentImage(), CSkinButton::Image::Disabled);
    // A click on the disabled button sends no command.
    QTest::mouseClick(play, Qt::LeftButton, {}, QPoint(12, 12));
    EXPECT_EQ(commands.count(), 0);

    SkinBitmap disabled;
    ASSERT_TRUE(LoadSkinBitmap(disabled, kBmpPlayDisabled));
    const QImage shown = play->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // Comparing pixels shows that the disabled bitmap is what's drawn, not only what CurrentImage
    // reports.
    EXPECT_EQ(shown.pixel(12, 12),
              disabled.image.convertToFormat(QImage::Format_RGB32).pixel(12, 12));
    EXPECT_EQ(shown.pixel(4, 12),
              disabled.image.convertToFormat(QImage::Format_RGB32).pixel(4, 12));

    play->setEnabled(true);
    EXPECT_EQ(play->CurrentImage(), CSkinButton::Image::Hover);
}

TEST(SkinButton, MissingNormalImageFails) {
    QWidget parent;
    CSkinButton button;
    // With every image id set to 9999, the test expects creation to fail.
    EXPECT_FALSE(button.CreateSkinButton(QStringLiteral("x"), kSkinButtonVisible, 9999, 9999, 9999,
                                         9999, kSkinKeyColour, &parent, 1));
    button.setParent(nullptr);
}

}  // namespace
