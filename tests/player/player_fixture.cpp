#include "player_fixture.h"

#include "player/rm_viewer.h"
#include "player/wmp_viewer.h"

namespace player_test {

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
        links.isOnTop = [log] { return log->setting; };
        links.placeMainWindowOnTop = [log](bool on) { log->placed << on; };
        links.storeOnTop = [log](bool on) {
            log->stored << on;
            log->setting = on;
            return true;
        };
    }
    if (kind == HostKind::Wmp) return std::make_unique<CWMPViewer>(parent, links);
    return std::make_unique<CRMViewer>(parent, links);
}

}  // namespace player_test
