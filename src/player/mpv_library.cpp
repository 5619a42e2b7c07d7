/*
 * Defines each libmpv client and render function under the library's own name and signature; on
 * its first call each looks up the library's function with dlsym and keeps it in a local static
 * for every later call. The library is opened with dlopen only once, either on the thread
 * StartLoadingMediaLibrary starts or by the first function looked up, whichever comes first; the
 * other waits on the same once flag until the open has finished. When the library cannot be
 * opened, the four functions that can run without a handle return a fixed answer instead of
 * calling through a null pointer.
 */
#include "player/mpv_library.h"

#include <mpv/client.h>
#include <mpv/render.h>
#include <mpv/stream_cb.h>

#include <dlfcn.h>

#include <QByteArray>
#include <QtGlobal>

#include <mutex>
#include <thread>

namespace {

// The library whose client API major version the headers describe.
const QByteArray kLibraryName = "libmpv.so." + QByteArray::number(MPV_CLIENT_API_VERSION >> 16);

// The process's one handle on the library. It is never unloaded: libmpv keeps threads and
// process-wide state of its own.
class CMpvLibrary {
public:
    // Joins the loader so that the static instance, destroyed at exit, never destroys a joinable
    // std::thread, which would call std::terminate.
    ~CMpvLibrary() {
        if (m_loader.joinable()) m_loader.join();
    }

    // The thread is started at most once. It runs Load, which shares m_loaded with Function, so an
    // mpv_ call made while the thread is still loading blocks until dlopen returns.
    void StartLoading() {
        std::call_once(m_loaderStarted, [this] { m_loader = std::thread([this] { Load(); }); });
    }

    // The library's own function of that name; nullptr when the library is missing.
    void* Function(const char* name) {
        // Either performs the dlopen here, when no loader thread has reached it yet, or waits for
        // the one under way; after it returns, m_handle has its final value.
        Load();
        return m_handle == nullptr ? nullptr : ::dlsym(m_handle, name);
    }

private:
    void Load() {
        std::call_once(m_loaded, [this] {
            // RTLD_NOW resolves all of the library's symbols at load, so a missing dependency
            // fails here and not at some later call; RTLD_LOCAL keeps its symbols from resolving
            // libraries loaded later.
            m_handle = ::dlopen(kLibraryName.constData(), RTLD_NOW | RTLD_LOCAL);
            // The once flag is spent even on failure: the open is never retried and m_handle stays
            // nullptr, so every later lookup answers nullptr.
            if (m_handle == nullptr) qWarning("Cannot load the media engine: %s", ::dlerror());
        });
    }

    // Guards the single dlopen, whether it runs on the loader thread or in the first lookup.
    std::once_flag m_loaded;
    // Guards the creation of the loader thread, separately from the open itself.
    std::once_flag m_loaderStarted;
    // Written only inside the call_once, which orders that write before any return from Load.
    void* m_handle = nullptr;
    // Stays default-constructed and not joinable when StartLoading is never called.
    std::thread m_loader;
};

// Built on first use, with its initialisation made thread-safe by the language, and destroyed at
// exit, which joins the loader.
CMpvLibrary& Library() {
    static CMpvLibrary library;
    return library;
}

// The function pointer is passed only so its type deduces Function; the dlsym result is cast to
// that exact signature. For example, Resolve(&mpv_create, "mpv_create") gives an mpv_handle*
// (*)(void).
template <typename Function>
Function* Resolve(Function*, const char* name) {
    return reinterpret_cast<Function*>(Library().Function(name));
}

}  // namespace

// Harmless to call again: later calls find the once flag spent and return at once.
void StartLoadingMediaLibrary() {
    Library().StartLoading();
}

// Each function of libmpv's client and render API, calling the library's own. Those that need
// a handle or a context are only reached with one from mpv_create(), so the library is there.
#define ZENTAVO_MPV_FUNCTION(result, name, parameters, arguments) \
    extern "C" result name parameters {                           \
        static const auto function = Resolve(&name, #name);       \
        return function arguments;                                \
    }

// The few that can be called without a handle answer as if nothing was made.
extern "C" mpv_handle* mpv_create(void) {
    // Looked up once, on the first call, which may wait for the library to finish opening.
    static const auto function = Resolve(&mpv_create, "mpv_create");
    // Without the library no engine can be made; callers see the same nullptr libmpv gives when
    // creation fails.
    return function == nullptr ? nullptr : function();
}
extern "C" const char* mpv_error_string(int error) {
    static const auto function = Resolve(&mpv_error_string, "mpv_error_string");
    // Without the library every error code gets this one text, since libmpv's own table is out of
    // reach.
    return function == nullptr ? "the media engine is not installed" : function(error);
}
extern "C" void mpv_free(void* data) {
    static const auto function = Resolve(&mpv_free, "mpv_free");
    // Without the library nothing could have been allocated by it, so there is nothing to free.
    if (function != nullptr) function(data);
}
extern "C" void mpv_free_node_contents(mpv_node* node) {
    // Likewise a no-op without the library: no node could have been filled by it.
    static const auto function = Resolve(&mpv_free_node_contents, "mpv_free_node_contents");
    if (function != nullptr) function(node);
}

// clang-format off
ZENTAVO_MPV_FUNCTION(unsigned long, mpv_client_api_version, (void), ())
ZENTAVO_MPV_FUNCTION(const char*, mpv_client_name, (mpv_handle* ctx), (ctx))
ZENTAVO_MPV_FUNCTION(int64_t, mpv_client_id, (mpv_handle* ctx), (ctx))
ZENTAVO_MPV_FUNCTION(int, mpv_initialize, (mpv_handle* ctx), (ctx))
ZENTAVO_MPV_FUNCTION(void, mpv_destroy, (mpv_handle* ctx), (ctx))
ZENTAVO_MPV_FUNCTION(void, mpv_terminate_destroy, (mpv_handle* ctx), (ctx))
ZENTAVO_MPV_FUNCTION(mpv_handle*, mpv_create_client, (mpv_handle* ctx, const char* name), (ctx, name))
ZENTAVO_MPV_FUNCTION(mpv_handle*, mpv_create_weak_client, (mpv_handle* ctx, const char* name), (ctx, name))
ZENTAVO_MPV_FUNCTION(int, mpv_load_config_file, (mpv_handle* ctx, const char* filename), (ctx, filename))
ZENTAVO_MPV_FUNCTION(int64_t, mpv_get_time_us, (mpv_handle* ctx), (ctx))
ZENTAVO_MPV_FUNCTION(int, mpv_set_option, (mpv_handle* ctx, const char* name, mpv_format format, void* data), (ctx, name, format, data))
ZENTAVO_MPV_FUNCTION(int, mpv_set_option_string, (mpv_handle* ctx, const char* name, const char* data), (ctx, name, data))
ZENTAVO_MPV_FUNCTION(int, mpv_command, (mpv_handle* ctx, const char** args), (ctx, args))
ZENTAVO_MPV_FUNCTION(int, mpv_command_node, (mpv_handle* ctx, mpv_node* args, mpv_node* result), (ctx, args, result))
ZENTAVO_MPV_FUNCTION(int, mpv_command_ret, (mpv_handle* ctx, const char** args, mpv_node* result), (ctx, args, result))
ZENTAVO_MPV_FUNCTION(int, mpv_command_string, (mpv_handle* ctx, const char* args), (ctx, args))
ZENTAVO_MPV_FUNCTION(int, mpv_command_async, (mpv_handle* ctx, uint64_t reply_userdata, const char** args), (ctx, reply_userdata, args))
ZENTAVO_MPV_FUNCTION(int, mpv_command_node_async, (mpv_handle* ctx, uint64_t reply_userdata, mpv_node* args), (ctx, reply_userdata, args))
ZENTAVO_MPV_FUNCTION(void, mpv_abort_async_command, (mpv_handle* ctx, uint64_t reply_userdata), (ctx, reply_userdata))
ZENTAVO_MPV_FUNCTION(int, mpv_set_property, (mpv_handle* ctx, const char* name, mpv_format format, void* data), (ctx, name, format, data))
ZENTAVO_MPV_FUNCTION(int, mpv_set_property_string, (mpv_handle* ctx, const char* name, const char* data), (ctx, name, data))
ZENTAVO_MPV_FUNCTION(int, mpv_set_property_async, (mpv_handle* ctx, uint64_t reply_userdata, const char* name, mpv_format format, void* data), (ctx, reply_userdata, name, format, data))
ZENTAVO_MPV_FUNCTION(int, mpv_get_property, (mpv_handle* ctx, const char* name, mpv_format format, void* data), (ctx, name, format, data))
ZENTAVO_MPV_FUNCTION(char*, mpv_get_property_string, (mpv_handle* ctx, const char* name), (ctx, name))
ZENTAVO_MPV_FUNCTION(char*, mpv_get_property_osd_string, (mpv_handle* ctx, const char* name), (ctx, name))
ZENTAVO_MPV_FUNCTION(int, mpv_get_property_async, (mpv_handle* ctx, uint64_t reply_userdata, const char* name, mpv_format format), (ctx, reply_userdata, name, format))
ZENTAVO_MPV_FUNCTION(int, mpv_observe_property, (mpv_handle* mpv, uint64_t reply_userdata, const char* name, mpv_format format), (mpv, reply_userdata, name, format))
ZENTAVO_MPV_FUNCTION(int, mpv_unobserve_property, (mpv_handle* mpv, uint64_t registered_reply_userdata), (mpv, registered_reply_userdata))
ZENTAVO_MPV_FUNCTION(const char*, mpv_event_name, (mpv_event_id event), (event))
ZENTAVO_MPV_FUNCTION(int, mpv_event_to_node, (mpv_node* dst, mpv_event* src), (dst, src))
ZENTAVO_MPV_FUNCTION(int, mpv_request_event, (mpv_handle* ctx, mpv_event_id event, int enable), (ctx, event, enable))
ZENTAVO_MPV_FUNCTION(int, mpv_request_log_messages, (mpv_handle* ctx, const char* min_level), (ctx, min_level))
ZENTAVO_MPV_FUNCTION(mpv_event*, mpv_wait_event, (mpv_handle* ctx, double timeout), (ctx, timeout))
ZENTAVO_MPV_FUNCTION(void, mpv_wakeup, (mpv_handle* ctx), (ctx))
ZENTAVO_MPV_FUNCTION(void, mpv_set_wakeup_callback, (mpv_handle* ctx, void (*cb)(void* d), void* d), (ctx, cb, d))
ZENTAVO_MPV_FUNCTION(void, mpv_wait_async_requests, (mpv_handle* ctx), (ctx))
ZENTAVO_MPV_FUNCTION(int, mpv_hook_add, (mpv_handle* ctx, uint64_t reply_userdata, const char* name, int priority), (ctx, reply_userdata, name, priority))
ZENTAVO_MPV_FUNCTION(int, mpv_hook_continue, (mpv_handle* ctx, uint64_t id), (ctx, id))
ZENTAVO_MPV_FUNCTION(int, mpv_render_context_create, (mpv_render_context** res, mpv_handle* mpv, mpv_render_param* params), (res, mpv, params))
ZENTAVO_MPV_FUNCTION(int, mpv_render_context_set_parameter, (mpv_render_context* ctx, mpv_render_param param), (ctx, param))
ZENTAVO_MPV_FUNCTION(int, mpv_render_context_get_info, (mpv_render_context* ctx, mpv_render_param param), (ctx, param))
ZENTAVO_MPV_FUNCTION(void, mpv_render_context_set_update_callback, (mpv_render_context* ctx, mpv_render_update_fn callback, void* callback_ctx), (ctx, callback, callback_ctx))
ZENTAVO_MPV_FUNCTION(uint64_t, mpv_render_context_update, (mpv_render_context* ctx), (ctx))
ZENTAVO_MPV_FUNCTION(int, mpv_render_context_render, (mpv_render_context* ctx, mpv_render_param* params), (ctx, params))
ZENTAVO_MPV_FUNCTION(void, mpv_render_context_report_swap, (mpv_render_context* ctx), (ctx))
ZENTAVO_MPV_FUNCTION(void, mpv_render_context_free, (mpv_render_context* ctx), (ctx))
ZENTAVO_MPV_FUNCTION(int, mpv_stream_cb_add_ro, (mpv_handle* ctx, const char* protocol, void* user_data, mpv_stream_cb_open_ro_fn open_fn), (ctx, protocol, user_data, open_fn))
// clang-format on
