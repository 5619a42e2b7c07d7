#include "player/video_window.h"

#include <mpv/client.h>
#include <mpv/render_gl.h>

#include <QMetaObject>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QPlatformSurfaceEvent>

#include "player/media_engine.h"

namespace {

void* GetProcAddress(void*, const char* name) {
    QOpenGLContext* context = QOpenGLContext::currentContext();
    if (context == nullptr) return nullptr;
    return reinterpret_cast<void*>(context->getProcAddress(QByteArray(name)));
}

}  // namespace

CVideoWindow::CVideoWindow(CMediaEngine& engine) : m_engine(engine) {
    setSurfaceType(QSurface::OpenGLSurface);
    setFlag(Qt::WindowTransparentForInput);
}

CVideoWindow::~CVideoWindow() {
    FreeContexts();
}

void CVideoWindow::Prepare() {
    if (m_context != nullptr || !m_engine.IsValid()) return;
    if (!m_gl) {
        auto gl = std::make_unique<QOpenGLContext>();
        gl->setFormat(requestedFormat());
        if (!gl->create()) return;
        m_gl = std::move(gl);
    }
    if (!MakeCurrent()) return;
    mpv_opengl_init_params glParams{&GetProcAddress, nullptr};
    int advancedControl = 0;
    mpv_render_param params[] = {
        {MPV_RENDER_PARAM_API_TYPE, const_cast<char*>(MPV_RENDER_API_TYPE_OPENGL)},
        {MPV_RENDER_PARAM_OPENGL_INIT_PARAMS, &glParams},
        {MPV_RENDER_PARAM_ADVANCED_CONTROL, &advancedControl},
        {MPV_RENDER_PARAM_INVALID, nullptr},
    };
    if (mpv_render_context_create(&m_context, m_engine.Handle(), params) < 0) {
        m_context = nullptr;
        return;
    }
    mpv_render_context_set_update_callback(m_context, &CVideoWindow::OnRenderUpdate, this);
    m_engine.SetRenderTargetReady(true);
}

QImage CVideoWindow::GrabFrame() {
    if (m_context == nullptr || !MakeCurrent()) return {};
    const QSize pixels = size() * devicePixelRatio();
    if (!m_frame || m_frame->size() != pixels) RenderFrame();
    if (!m_frame) return {};
    QImage image = m_frame->toImage();
    image.setDevicePixelRatio(devicePixelRatio());
    return image;
}

bool CVideoWindow::event(QEvent* event) {
    switch (event->type()) {
        case QEvent::UpdateRequest:
            Present();
            return true;
        case QEvent::PlatformSurface:
            // The native window may go (a change of top-level window): the context lets go
            // of it first; it is made current again on a new one.
            if (static_cast<QPlatformSurfaceEvent*>(event)->surfaceEventType() ==
                    QPlatformSurfaceEvent::SurfaceAboutToBeDestroyed &&
                m_gl && QOpenGLContext::currentContext() == m_gl.get())
                m_gl->doneCurrent();
            break;
        default:
            break;
    }
    return QWindow::event(event);
}

void CVideoWindow::exposeEvent(QExposeEvent*) {
    if (isExposed()) Present();
}

void CVideoWindow::OnRenderUpdate(void* context) {
    auto* window = static_cast<CVideoWindow*>(context);
    QMetaObject::invokeMethod(window, &CVideoWindow::OnFrame, Qt::QueuedConnection);
}

void CVideoWindow::OnFrame() {
    if (IsSeen())
        requestUpdate();
    else
        ReleaseFrame();
}

bool CVideoWindow::IsSeen() const {
    return isVisible() && isExposed();
}

bool CVideoWindow::MakeCurrent() {
    if (!m_gl) return false;
    if (handle() != nullptr) return m_gl->makeCurrent(this);
    // No native window (not shown yet, or its top-level window went first): the frames are
    // drawn into the frame buffer all the same, with a stand-in surface.
    if (!m_standIn) {
        m_standIn = std::make_unique<QOffscreenSurface>();
        m_standIn->setFormat(m_gl->format());
        m_standIn->create();
    }
    return m_gl->makeCurrent(m_standIn.get());
}

void CVideoWindow::RenderFrame() {
    const QSize pixels = size() * devicePixelRatio();
    if (pixels.isEmpty()) return;
    if (!m_frame || m_frame->size() != pixels)
        m_frame = std::make_unique<QOpenGLFramebufferObject>(pixels);
    mpv_opengl_fbo fbo{static_cast<int>(m_frame->handle()), pixels.width(), pixels.height(), 0};
    int flipY = 1;
    mpv_render_param params[] = {
        {MPV_RENDER_PARAM_OPENGL_FBO, &fbo},
        {MPV_RENDER_PARAM_FLIP_Y, &flipY},
        {MPV_RENDER_PARAM_INVALID, nullptr},
    };
    mpv_render_context_render(m_context, params);
}

void CVideoWindow::Present() {
    if (m_context == nullptr || !IsSeen() || !MakeCurrent()) return;
    RenderFrame();
    if (!m_frame) return;
    QOpenGLFramebufferObject::blitFramebuffer(nullptr, m_frame.get());
    m_gl->swapBuffers(this);
    mpv_render_context_report_swap(m_context);
}

void CVideoWindow::ReleaseFrame() {
    // Hidden (a page covers the player while it connects), nothing is drawn: the frame is let
    // go at once, else libmpv holds each one for up to 200 ms waiting for its picture, and
    // the stream starts playing that much later.
    if (m_context == nullptr || !MakeCurrent()) return;
    int skip = 1;
    int waitForDisplayTime = 0;  // nothing is displayed
    mpv_render_param params[] = {
        {MPV_RENDER_PARAM_SKIP_RENDERING, &skip},
        {MPV_RENDER_PARAM_BLOCK_FOR_TARGET_TIME, &waitForDisplayTime},
        {MPV_RENDER_PARAM_INVALID, nullptr},
    };
    mpv_render_context_render(m_context, params);
    // As if shown: libmpv waits for the swap once swaps are reported.
    mpv_render_context_report_swap(m_context);
}

void CVideoWindow::FreeContexts() {
    if (!m_gl) return;
    MakeCurrent();
    if (m_context != nullptr) {
        m_engine.SetRenderTargetReady(false);
        mpv_render_context_free(m_context);
        m_context = nullptr;
    }
    m_frame.reset();
    m_gl->doneCurrent();
    m_gl.reset();
    m_standIn.reset();
}
