#pragma once

#include <QImage>
#include <QWidget>

class CMediaEngine;
class CVideoWindow;

// The area of a player control the engine's video is drawn in: a native window of its own
// (see CVideoWindow) held in a container widget. Hiding the surface hides that window, which
// would otherwise be drawn above any sibling widget that covers it.
class CVideoSurface final : public QWidget {
    Q_OBJECT

public:
    explicit CVideoSurface(CMediaEngine& engine, QWidget* parent = nullptr);

    // Makes the render context now, while the surface may still be hidden: see
    // CVideoWindow::Prepare.
    void Prepare();
    // The picture as last drawn, at the surface's size.
    QImage GrabFrame();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // A hidden widget gets its resize events only once shown: the window is given the
    // surface's size at once.
    void FitWindow();

    CVideoWindow* m_window;  // owned by the container
    QWidget* m_container;
};

// The window's widgets as QWidget::grab() draws them, with the pictures of the video surfaces
// shown in it, which are native windows of their own and not part of that drawing.
QImage GrabWithPictures(QWidget& window);
