#include "browse/dialog_units.h"

#include <QFontMetrics>
#include <QString>

#include <algorithm>

namespace {

// The average width is taken over the 52 Latin letters, rounded to the nearest pixel.
int AverageCharWidth(const QFontMetrics& metrics) {
    const int letters = metrics.horizontalAdvance(
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    return (letters / 26 + 1) / 2;
}

}  // namespace

CDialogUnits::CDialogUnits(const QFont& font)
    : CDialogUnits(AverageCharWidth(QFontMetrics(font)), QFontMetrics(font).height()) {}

void CDialogUnits::FitText(const QFont& font, const QString& text, int widthUnits) {
    // One pixel more than the text, so truncating to whole pixels never cuts it.
    const int needed = QFontMetrics(font).horizontalAdvance(text) + 1;
    m_dUnitX = std::max(m_dUnitX, double(needed) / widthUnits);
}
