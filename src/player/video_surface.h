#pragma once

#include <QOpenGLWidget>

struct mpv_render_context;
class CMediaEngine;

// Draws the engine's video frames inside a widget through libmpv's render API. The render
// context is made when the widget's GL context exists and freed before it goes away (or the
// widget is re-parented, as for full screen); the engine decodes video only meanwhile.
class CVideoSurface final : public QOpenGLWidget {
    Q_OBJECT

public:
    explicit CVideoSurface(CMediaEngine& engine, QWidget* parent = nullptr);
    ~CVideoSurface() override;

    // Makes the render context now, while the surface may still be hidden, so that the engine
    // decodes video from the first frame of the next source. A video track switched on in
    // the middle of a stream makes libmpv end some streams (HLS) at once.
    void Prepare();

protected:
    void initializeGL() override;
    void paintGL() override;

private:
    static void OnRenderUpdate(void* context);
    // A new frame is ready: painted when the surface is seen, else let go at once.
    void OnFrame();
    void FreeContext();

    CMediaEngine& m_engine;
    mpv_render_context* m_context = nullptr;
    // To the GL context's end; cut first when the surface goes, since ~QOpenGLWidget ends
    // the context after this object's own part is gone.
    QMetaObject::Connection m_contextGone;
};

// Makes a top-level window composed through OpenGL from the start. A video surface added to a
// window that is not makes Qt destroy and re-create the shown window's native window (it
// flickers, may move, and the first picture stays black); call this before the window is
// first shown.
void PrepareWindowForVideo(QWidget& window);
