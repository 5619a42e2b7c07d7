/*
 * Keeps a native video window inside a container widget sized to the surface, so the picture
 * follows the surface's geometry even before it is shown. GrabWithPictures lays each visible
 * surface's last frame over a grab of the window's widgets.
 */
#include "player/video_surface.h"

#include <QPainter>
#include <QPixmap>

#include "player/video_window.h"

CVideoSurface::CVideoSurface(CMediaEngine& engine, QWidget* parent)
    : QWidget(parent), m_window(new CVideoWindow(engine)) {
    // The container takes the window over and deletes it along with itself.
    m_container = QWidget::createWindowContainer(m_window, this);
    // The keys stay with the widgets around it (F11, Escape), as does the mouse.
    m_container->setFocusPolicy(Qt::NoFocus);
    m_container->setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    FitWindow();
}

void CVideoSurface::Prepare() {
    FitWindow();
    m_window->Prepare();
}

QImage CVideoSurface::GrabFrame() {
    FitWindow();
    return m_window->GrabFrame();
}

void CVideoSurface::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    FitWindow();
}

void CVideoSurface::FitWindow() {
    m_container->setGeometry(rect());
    if (m_window->size() != size()) m_window->resize(size());
}

QImage GrabWithPictures(QWidget& window) {
    QImage image = window.grab().toImage();
    QPainter painter(&image);
    for (CVideoSurface* surface : window.findChildren<CVideoSurface*>()) {
        // Hidden surfaces, and surfaces inside another top-level window, are skipped. Each frame
        // is drawn at its surface's offset in window coordinates.
        if (surface->window() != &window || !surface->isVisible()) continue;
        painter.drawImage(surface->mapTo(&window, QPoint(0, 0)), surface->GrabFrame());
    }
    return image;
}
