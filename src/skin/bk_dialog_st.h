#pragma once

#include <QDialog>
#include <QPixmap>

// A dialog whose client area is covered by a tiled skin bitmap. The tiles are composed off
// screen once per size (and per bitmap) and drawn in a single transfer, so the window does not
// flicker. Skinned windows that are child panels set Qt::Widget as their window flags.
class CBkDialogST : public QDialog {
    Q_OBJECT

public:
    // How the bitmap covers a client area larger than itself.
    enum class Placement {
        Tile,         // repeated across and down
        ExtendEdges,  // drawn once; its last column continues to the right, its last row down
    };

    explicit CBkDialogST(int templateId, QWidget* parent = nullptr);

    // A picture with a header strip or a single control well is not repeated but extended.
    void SetBackgroundPlacement(Placement placement);

    int TemplateId() const { return m_nTemplateId; }

    // Replaces the background with bitmap resource bitmapId and repaints the whole window.
    // Returns 1 when the resource exists but its header cannot be read (no background is
    // kept), otherwise 0; a missing resource also leaves the window without background.
    int SetBackgroundBitmap(int bitmapId);

    bool HasBackground() const { return !m_background.isNull(); }
    int BitmapWidth() const { return m_nBitmapWidth; }
    int BitmapHeight() const { return m_nBitmapHeight; }

    // The composed background for a client area of size client: the fill colour, then the
    // bitmap repeated from (0, 0) across and down, clipped at the right and bottom edges.
    // Composed at the screen's device pixel ratio, so a sharper drawing of the bitmap keeps
    // its own device pixels.
    static QPixmap ComposeTiledBackground(const QPixmap& tile, const QSize& client,
                                          const QColor& fill, qreal ratio = 1);
    // The bitmap once at (0, 0), its last column stretched across the rest of the width and
    // its last row down the rest of the height.
    static QPixmap ComposeExtendedBackground(const QPixmap& picture, const QSize& client,
                                             qreal ratio = 1);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void FreeBackground();

    int m_nTemplateId;
    Placement m_placement = Placement::Tile;
    QPixmap m_background;
    int m_nBitmapWidth = 0;
    int m_nBitmapHeight = 0;
    QPixmap m_composed;  // cache, rebuilt when the size or the bitmap changes
};
