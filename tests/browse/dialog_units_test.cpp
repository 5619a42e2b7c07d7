/*
 * Checks that CDialogUnits turns template units into pixels from a character width and height, and
 * that FitText enlarges the width only when text would not fit.
 */
#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QGuiApplication>

#include "browse/dialog_units.h"

namespace {

TEST(DialogUnitsTest, ReferenceFontGivesTheTemplatePixels) {
    const CDialogUnits units(6, 13);
    // Each value is truncated: x 12·6/4=18, y 22·13/8=35, width 230·6/4=345, height 191·13/8=310.
    EXPECT_EQ(units.Rect(12, 22, 230, 191), QRect(18, 35, 345, 310));
    EXPECT_EQ(units.X(254), 254 * 6 / 4);
    EXPECT_EQ(units.Y(321), 321 * 13 / 8);
}

TEST(DialogUnitsTest, WidensOnlyForTextThatWouldNotFit) {
    const QFont font = QGuiApplication::font();
    const QString text = QStringLiteral("A line of text");
    const int textWidth = QFontMetrics(font).horizontalAdvance(text);

    CDialogUnits roomy(6, 13);
    const int before = roomy.X(200);
    roomy.FitText(font, text, 200);
    EXPECT_EQ(roomy.X(200), before);

    CDialogUnits tight(1, 13);
    tight.FitText(font, text, 10);
    EXPECT_GT(tight.X(10), textWidth);
    EXPECT_EQ(tight.Y(8), 13);
}

}  // namespace
