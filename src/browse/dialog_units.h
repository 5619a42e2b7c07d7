#pragma once

#include <QRect>

class QFont;
class QString;

// Places a window laid out in dialog units for the font it uses: a horizontal unit is a quarter
// of the font's average character width, a vertical unit an eighth of its height. With the
// reference font (6 by 13 pixels) that is x * 6 / 4 and y * 13 / 8, truncated.
class CDialogUnits {
public:
    explicit CDialogUnits(const QFont& font);
    CDialogUnits(int averageCharWidth, int charHeight)
        : m_dUnitX(averageCharWidth / 4.0), m_dUnitY(charHeight / 8.0) {}

    int X(int units) const { return int(units * m_dUnitX); }
    int Y(int units) const { return int(units * m_dUnitY); }
    QRect Rect(int x, int y, int width, int height) const {
        return {X(x), Y(y), X(width), Y(height)};
    }

    // Widens the horizontal unit where needed so that `text` in `font` fits `widthUnits`: a
    // font whose letters are unevenly wide can need more room than its average suggests.
    void FitText(const QFont& font, const QString& text, int widthUnits);

private:
    double m_dUnitX;
    double m_dUnitY;
};
