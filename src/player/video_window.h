#pragma once

#include <QImage>
#include <QWindow>

#include <memory>

struct mpv_render_context;
class CMediaEngine;
class QOffscreenSurface;
class QOpenGLContext;
class QOpenGLFramebufferObject;

// A native window of its own that draws the engine's video frames through libmpv's render API.
// Its OpenGL context is its own, so the window it is shown in stays a plain raster window and
// no OpenGL is set up before the first play. Frames are drawn into a frame buffer (kept for
// grabbing) and copied to the window. It takes no input: the mouse reaches the window below.
class CVideoWindow final : public QWindow {
    Q_OBJECT

public:
    explicit CVideoWindow(CMediaEngine& engine);
    ~CVideoWindow() override;

    // Makes the OpenGL and render contexts now, while the window may still be hidden, so that
    // the engine decodes video from the first frame of the next source. A video track
    // switched on in the middle of a stream makes libmpv end some streams (HLS) at once.
    void Prepare();
    // The picture last drawn, at the window's size (drawn now if there is none at that size).
    QImage GrabFrame();

protected:
    bool event(QEvent* event) override;
    void exposeEvent(QExposeEvent* event) override;

private:
    static void OnRenderUpdate(void* context);
    // A new frame is ready: drawn when the window is seen, else let go at once.
    void OnFrame();
    bool IsSeen() const;
    bool MakeCurrent();
    // Draws the current frame into the frame buffer, made at the window's size.
    void RenderFrame();
    void Present();
    void ReleaseFrame();
    void FreeContexts();

    CMediaEngine& m_engine;
    std::unique_ptr<QOpenGLContext> m_gl;
    std::unique_ptr<QOffscreenSurface> m_standIn;
    std::unique_ptr<QOpenGLFramebufferObject> m_frame;
    mpv_render_context* m_context = nullptr;
};
