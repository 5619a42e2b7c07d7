#include "player/video_surface.h"

#include <mpv/client.h>
#include <mpv/render_gl.h>

#include <QGuiApplication>
#include <QMetaObject>
#include <QOpenGLContext>

#include "player/media_engine.h"

namespace {

void* GetProcAddress(void*, const char* name) {
    QOpenGLContext* context = QOpenGLContext::currentContext();
    if (context == nullptr) return nullptr;
    return reinterpret_cast<void*>(context->getProcAddress(QByteArray(name)));
}

}  // namespace

CVideoSurface::CVideoSurface(CMediaEngine& engine, QWidget* parent)
    : QOpenGLWidget(parent), m_engine(engine) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

CVideoSurface::~CVideoSurface() {
    disconnect(m_contextGone);
    makeCurrent();
    FreeContext();
    doneCurrent();
}

void CVideoSurface::Prepare() {
    // Grabbing a frame initialises the widget's GL context, even while it is hidden. A frame
    // buffer of no size is incomplete; the context is then made when the surface is shown.
    if (m_context == nullptr && !size().isEmpty()) grabFramebuffer();
}

void CVideoSurface::initializeGL() {
    if (m_context != nullptr || !m_engine.IsValid()) return;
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
    mpv_render_context_set_update_callback(m_context, &CVideoSurface::OnRenderUpdate, this);
    // The GL context goes away when the widget changes its top-level window.
    disconnect(m_contextGone);
    m_contextGone = connect(
        context(), &QOpenGLContext::aboutToBeDestroyed, this,
        [this] {
            makeCurrent();
            FreeContext();
            doneCurrent();
        },
        Qt::DirectConnection);
    connect(this, &QOpenGLWidget::frameSwapped, this, [this] {
        if (m_context != nullptr) mpv_render_context_report_swap(m_context);
    });
    m_engine.SetRenderTargetReady(true);
}

void CVideoSurface::paintGL() {
    if (m_context == nullptr) return;
    const qreal ratio = devicePixelRatioF();
    mpv_opengl_fbo fbo{static_cast<int>(defaultFramebufferObject()),
                       static_cast<int>(width() * ratio), static_cast<int>(height() * ratio), 0};
    int flipY = 1;
    mpv_render_param params[] = {
        {MPV_RENDER_PARAM_OPENGL_FBO, &fbo},
        {MPV_RENDER_PARAM_FLIP_Y, &flipY},
        {MPV_RENDER_PARAM_INVALID, nullptr},
    };
    mpv_render_context_render(m_context, params);
}

void CVideoSurface::OnRenderUpdate(void* context) {
    auto* surface = static_cast<CVideoSurface*>(context);
    QMetaObject::invokeMethod(surface, &CVideoSurface::OnFrame, Qt::QueuedConnection);
}

void CVideoSurface::OnFrame() {
    if (isVisible()) {
        update();
        return;
    }
    // Hidden (a page covers the player while it connects), nothing paints: the frame is let
    // go at once, else libmpv holds each one for up to 200 ms waiting for its picture, and
    // the stream starts playing that much later.
    if (m_context == nullptr) return;
    makeCurrent();
    int skip = 1;
    int waitForDisplayTime = 0;  // nothing is displayed
    mpv_render_param params[] = {
        {MPV_RENDER_PARAM_SKIP_RENDERING, &skip},
        {MPV_RENDER_PARAM_BLOCK_FOR_TARGET_TIME, &waitForDisplayTime},
        {MPV_RENDER_PARAM_INVALID, nullptr},
    };
    mpv_render_context_render(m_context, params);
    doneCurrent();
    // As if shown: libmpv waits for the swap once swaps are reported.
    mpv_render_context_report_swap(m_context);
}

void CVideoSurface::FreeContext() {
    if (m_context == nullptr) return;
    m_engine.SetRenderTargetReady(false);
    mpv_render_context_free(m_context);
    m_context = nullptr;
}

void PrepareWindowForVideo(QWidget& window) {
    // Only where widgets can be composed through OpenGL. Qt's offscreen platform cannot (GL
    // widgets are unsupported there) but, given one before the window is shown, still tries
    // and crashes, even where it can make GL contexts.
    if (QGuiApplication::platformName() == QLatin1String("offscreen")) return;
    QOpenGLContext probe;
    if (!probe.create()) return;
    // Any GL widget in a window's tree decides how the window is composed when its native
    // window is made; this one is never shown.
    auto* anchor = new QOpenGLWidget(&window);
    anchor->setObjectName(QStringLiteral("videoCompositionAnchor"));
    anchor->setAttribute(Qt::WA_DontShowOnScreen);
    anchor->hide();
}
