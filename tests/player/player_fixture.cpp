/*
 * Builds the shared pieces the player tests use. An on-top log keeps real settings over a store in
 * a temporary folder. One HTTP server, started lazily, serves the media folder for the whole test
 * program. MakeHost creates hosts of either kind with the given engine options and, when a log is
 * passed, links them to it.
 */
#include "player_fixture.h"

#include "player/rm_viewer.h"
#include "player/wmp_viewer.h"

namespace player_test {

OnTopLog::OnTopLog()
    : store(dir.path() + "/registry.reg"), launcher(true), settings(store, launcher) {
    settings.Load();
}

CTestHttpServer& Server() {
    static CTestHttpServer* server = [] {
        auto* created = new CTestHttpServer(test_media::Dir());
        created->Start();
        return created;
    }();
    return *server;
}

std::unique_ptr<CPlayerViewerBase> MakeHost(HostKind kind, const CMediaEngineOptions& options,
                                            OnTopLog* log, QWidget* parent) {
    PlayerHostLinks links;
    links.engine = options;
    if (log != nullptr) {
        links.settings = &log->settings;
        // Without a log, neither settings nor an on-top callback is linked.
        links.placeMainWindowOnTop = [log](bool on) { log->placed << on; };
    }
    if (kind == HostKind::Wmp) return std::make_unique<CWMPViewer>(parent, links);
    return std::make_unique<CRMViewer>(parent, links);
}

}  // namespace player_test
