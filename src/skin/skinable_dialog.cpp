#include "skin/skinable_dialog.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>

#include "skin/bitmap_region.h"

CSkinableDialog::CSkinableDialog(int templateId, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), m_nTemplateId(templateId) {}

bool CSkinableDialog::ApplySkin(int bitmapId, const QColor& key) {
    m_skin.Clear();
    if (!LoadSkinBitmap(m_skin, bitmapId)) return false;
    const std::optional<QRegion> region =
        MakeRegionFromBitmap(m_skin.image, key, kSkinKeyTolerance);
    if (!region) return false;
    m_region = *region;
    const QRect box = m_region.boundingRect();
    resize(box.width(), box.height());
    setMask(m_region);
    // On Wayland a mask only limits input: the cut-out pixels must be see-through instead.
    if (QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        setAttribute(Qt::WA_TranslucentBackground);
    m_bSkinned = true;
    update();
    return true;
}

void CSkinableDialog::paintEvent(QPaintEvent* event) {
    if (!m_skin.IsLoaded()) {
        QDialog::paintEvent(event);
        return;
    }
    QPainter painter(this);
    if (m_bSkinned) painter.setClipRegion(m_region);  // the key colour is never drawn
    DrawSkinBitmap(painter, m_skin, QPoint(0, 0));
}

// The drag follows the pointer in screen coordinates, so the window moves by exactly the
// pointer's travel whichever pixel was grabbed, even when the window system moves it late.
void CSkinableDialog::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QDialog::mousePressEvent(event);
        return;
    }
    m_bDragging = true;
    m_ptGrabGlobal = event->globalPosition().toPoint();
    m_ptStartPos = pos();
    event->accept();
}

void CSkinableDialog::mouseMoveEvent(QMouseEvent* event) {
    if (!m_bDragging) {
        QDialog::mouseMoveEvent(event);
        return;
    }
    move(m_ptStartPos + (event->globalPosition().toPoint() - m_ptGrabGlobal));
    event->accept();
}

void CSkinableDialog::mouseReleaseEvent(QMouseEvent* event) {
    if (!m_bDragging || event->button() != Qt::LeftButton) {
        QDialog::mouseReleaseEvent(event);
        return;
    }
    m_bDragging = false;
    event->accept();
}
