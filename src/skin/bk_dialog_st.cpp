/*
 * Paints a skin bitmap as the dialog's background, either tiled or with its last row and column
 * extended. SetBackgroundBitmap loads the bitmap resource and uses a sharper drawing when one is
 * available. paintEvent composes a cached pixmap of the client size at the screen's pixel ratio
 * and draws it in one call. Changing the placement, the bitmap or the size drops or outdates that
 * cache. The constructor also installs accessibility factories, once per process, so that
 * instances that are not windows read as groups.
 */
#include "skin/bk_dialog_st.h"

#include <QAccessibleWidget>
#include <QImage>
#include <QPainter>
#include <QResizeEvent>

#include "skin/skin_bitmap.h"
#include "skin/text_label_accessible.h"

namespace {

// A skinned panel inside a window is a plain group for screen readers, not a dialog.
QAccessibleInterface* PanelAccessible(const QString& className, QObject* object) {
    auto* widget = qobject_cast<QWidget*>(object);
    // Returning nullptr lets Qt fall back to other factories or its default interface, so
    // top-level dialogs keep theirs.
    if (className != QLatin1String("CBkDialogST") || widget == nullptr || widget->isWindow())
        return nullptr;
    return new QAccessibleWidget(widget, QAccessible::Grouping);
}

}  // namespace

CBkDialogST::CBkDialogST(int templateId, QWidget* parent)
    : QDialog(parent), m_nTemplateId(templateId) {
    // The function-local static runs its initializer once however many dialogs are built, so the
    // factories are not installed twice.
    static const bool kFactoryInstalled = [] {
        QAccessible::installFactory(&PanelAccessible);
        // Their labels too: every skinned window has some.
        QAccessible::installFactory(&CTextLabelAccessible::Create);
        return true;
    }();
    Q_UNUSED(kFactoryInstalled);
}

void CBkDialogST::SetBackgroundPlacement(Placement placement) {
    m_placement = placement;
    // An empty cache does not match a non-empty client size, so the next paint recomposes with the
    // new placement.
    m_composed = QPixmap();
    update();
}

void CBkDialogST::FreeBackground() {
    m_background = QPixmap();
    m_composed = QPixmap();
    m_nBitmapWidth = 0;
    m_nBitmapHeight = 0;
    // With no background the composition no longer covers the window, so Qt must erase before
    // painting again.
    setAttribute(Qt::WA_OpaquePaintEvent, false);
}

int CBkDialogST::SetBackgroundBitmap(int bitmapId) {
    FreeBackground();
    const std::optional<QByteArray> bytes = ReadSkinBitmapResource(bitmapId);
    int result = 0;
    if (bytes) {
        const QImage image = QImage::fromData(*bytes, "BMP");
        if (image.isNull()) {
            result = 1;
        } else {
            // LoadSharpSkinDrawing is asked for a drawing of the BMP's size; when it gives none,
            // the BMP itself is used.
            m_background =
                LoadSharpSkinDrawing(bitmapId, image.size()).value_or(QPixmap::fromImage(image));
            // The recorded size is always the BMP's own, even when a sharper drawing replaces it.
            m_nBitmapWidth = image.width();
            m_nBitmapHeight = image.height();
            // The composed image covers every pixel: nothing needs erasing first.
            setAttribute(Qt::WA_OpaquePaintEvent, true);
        }
    }
    update();
    return result;
}

namespace {

// An empty picture of client's size at the given device pixel ratio, painted in client's
// coordinates; pictures of another ratio are scaled to it smoothly.
QPixmap BlankComposition(const QSize& client, qreal ratio) {
    // The pixmap holds client×ratio device pixels: a 300×200 client at ratio 1.5 gives 450×300.
    QPixmap composed(client * ratio);
    composed.setDevicePixelRatio(ratio);
    return composed;
}

}  // namespace

QPixmap CBkDialogST::ComposeTiledBackground(const QPixmap& tile, const QSize& client,
                                            const QColor& fill, qreal ratio) {
    QPixmap composed = BlankComposition(client, ratio);
    // The fill shows wherever the tiles do not reach, for example when there is no tile at all.
    composed.fill(fill);
    if (tile.isNull() || client.isEmpty()) return composed;
    QPainter painter(&composed);
    // Smoothing is needed only when the tile's own ratio differs from the target's.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, tile.devicePixelRatio() != ratio);
    const QSize size = SkinPixmapSize(tile);
    // Tiles step by SkinPixmapSize(tile), and the pixmap's bounds clip any overhang. A 64-wide
    // tile in a 150-wide client is drawn at x 0, 64 and 128.
    for (int y = 0; y < client.height(); y += size.height())
        for (int x = 0; x < client.width(); x += size.width())
            painter.drawPixmap(QRect(QPoint(x, y), size), tile);
    return composed;
}

QPixmap CBkDialogST::ComposeExtendedBackground(const QPixmap& picture, const QSize& client,
                                               qreal ratio) {
    QPixmap composed = BlankComposition(client, ratio);
    if (picture.isNull() || client.isEmpty()) return composed;
    QPainter painter(&composed);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, picture.devicePixelRatio() != ratio);
    const QSize size = SkinPixmapSize(picture);
    const int w = size.width();
    const int h = size.height();
    painter.drawPixmap(QRect(0, 0, w, h), picture);
    // The one-column strip at w−1 is stretched over the remaining width: a 100-wide picture in a
    // 250-wide client stretches column 99 over x 100..249.
    if (client.width() > w)
        painter.drawPixmap(QRect(w, 0, client.width() - w, h), picture,
                           SkinPixmapRect(picture, QRect(w - 1, 0, 1, h)));
    if (client.height() > h) {
        const int below = client.height() - h;
        painter.drawPixmap(QRect(0, h, w, below), picture,
                           SkinPixmapRect(picture, QRect(0, h - 1, w, 1)));
        // The bottom-right area takes the picture's last pixel.
        if (client.width() > w)
            painter.drawPixmap(QRect(w, h, client.width() - w, below), picture,
                               SkinPixmapRect(picture, QRect(w - 1, h - 1, 1, 1)));
    }
    return composed;
}

void CBkDialogST::paintEvent(QPaintEvent* event) {
    if (m_background.isNull()) {
        QDialog::paintEvent(event);
        return;
    }
    const qreal ratio = devicePixelRatioF();
    // The composition is rebuilt only when the cached pixmap's logical size or pixel ratio no
    // longer matches, as after a resize or a change in devicePixelRatioF.
    if (m_composed.deviceIndependentSize() != QSizeF(size()) ||
        m_composed.devicePixelRatio() != ratio)
        m_composed = m_placement == Placement::Tile
                         ? ComposeTiledBackground(m_background, size(),
                                                  palette().color(backgroundRole()), ratio)
                         : ComposeExtendedBackground(m_background, size(), ratio);
    QPainter painter(this);
    // A single drawPixmap covers the window, and with WA_OpaquePaintEvent set nothing is erased
    // before it.
    painter.drawPixmap(0, 0, m_composed);
}

void CBkDialogST::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    // With a background, the whole window is repainted so that paintEvent recomposes at the new
    // size.
    if (!m_background.isNull()) update();
}
