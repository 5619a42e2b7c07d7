#include "skin/bk_dialog_st.h"

#include <QAccessibleWidget>
#include <QImage>
#include <QPainter>
#include <QResizeEvent>

#include "skin/skin_bitmap.h"

namespace {

// A skinned panel inside a window is a plain group for screen readers, not a dialog.
QAccessibleInterface* PanelAccessible(const QString& className, QObject* object) {
    auto* widget = qobject_cast<QWidget*>(object);
    if (className != QLatin1String("CBkDialogST") || widget == nullptr || widget->isWindow())
        return nullptr;
    return new QAccessibleWidget(widget, QAccessible::Grouping);
}

}  // namespace

CBkDialogST::CBkDialogST(int templateId, QWidget* parent)
    : QDialog(parent), m_nTemplateId(templateId) {
    static const bool kFactoryInstalled = [] {
        QAccessible::installFactory(&PanelAccessible);
        return true;
    }();
    Q_UNUSED(kFactoryInstalled);
}

void CBkDialogST::SetBackgroundPlacement(Placement placement) {
    m_placement = placement;
    m_composed = QPixmap();
    update();
}

void CBkDialogST::FreeBackground() {
    m_background = QPixmap();
    m_composed = QPixmap();
    m_nBitmapWidth = 0;
    m_nBitmapHeight = 0;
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
            m_background = QPixmap::fromImage(image);
            m_nBitmapWidth = image.width();
            m_nBitmapHeight = image.height();
            // The composed image covers every pixel: nothing needs erasing first.
            setAttribute(Qt::WA_OpaquePaintEvent, true);
        }
    }
    update();
    return result;
}

QPixmap CBkDialogST::ComposeTiledBackground(const QPixmap& tile, const QSize& client,
                                            const QColor& fill) {
    QPixmap composed(client);
    composed.fill(fill);
    if (tile.isNull() || client.isEmpty()) return composed;
    QPainter painter(&composed);
    const int w = tile.width();
    const int h = tile.height();
    for (int y = 0; y < client.height(); y += h)
        for (int x = 0; x < client.width(); x += w) painter.drawPixmap(x, y, tile);
    return composed;
}

QPixmap CBkDialogST::ComposeExtendedBackground(const QPixmap& picture, const QSize& client) {
    QPixmap composed(client);
    if (picture.isNull() || client.isEmpty()) return composed;
    QPainter painter(&composed);
    const int w = picture.width();
    const int h = picture.height();
    painter.drawPixmap(0, 0, picture);
    if (client.width() > w)
        painter.drawPixmap(QRect(w, 0, client.width() - w, h), picture, QRect(w - 1, 0, 1, h));
    if (client.height() > h) {
        const int below = client.height() - h;
        painter.drawPixmap(QRect(0, h, w, below), picture, QRect(0, h - 1, w, 1));
        if (client.width() > w)
            painter.drawPixmap(QRect(w, h, client.width() - w, below), picture,
                               QRect(w - 1, h - 1, 1, 1));
    }
    return composed;
}

void CBkDialogST::paintEvent(QPaintEvent* event) {
    if (m_background.isNull()) {
        QDialog::paintEvent(event);
        return;
    }
    if (m_composed.size() != size())
        m_composed =
            m_placement == Placement::Tile
                ? ComposeTiledBackground(m_background, size(), palette().color(backgroundRole()))
                : ComposeExtendedBackground(m_background, size());
    QPainter painter(this);
    painter.drawPixmap(0, 0, m_composed);
}

void CBkDialogST::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    if (!m_background.isNull()) update();
}
