#pragma once

#include <QDialog>
#include <QPoint>
#include <QRegion>

#include "skin/skin_bitmap.h"

// A dialog whose whole shape and picture come from a skin bitmap: pixels of the key colour
// are cut out, the rest is the window, and the user moves it by dragging any point of it.
// Frameless by default.
class CSkinableDialog : public QDialog {
    Q_OBJECT

public:
    explicit CSkinableDialog(int templateId, QWidget* parent = nullptr);

    int TemplateId() const { return m_nTemplateId; }

    // Loads bitmapId, cuts it by key (tolerance 8 per channel), resizes the window to the
    // shape's bounding box and hands the shape to the window. False, leaving the window as it
    // was, when the bitmap cannot be loaded or no region can be made.
    bool ApplySkin(int bitmapId, const QColor& key);

    bool IsSkinned() const { return m_bSkinned; }
    const QRegion& SkinRegion() const { return m_region; }
    const SkinBitmap& Skin() const { return m_skin; }
    bool IsDragging() const { return m_bDragging; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    int m_nTemplateId;
    SkinBitmap m_skin;
    QRegion m_region;
    bool m_bSkinned = false;
    bool m_bDragging = false;
    QPoint m_ptGrabGlobal;  // where the left button went down, in screen coordinates
    QPoint m_ptStartPos;    // the window's position at that moment
};
