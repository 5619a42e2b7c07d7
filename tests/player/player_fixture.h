#pragma once

#include <QString>
#include <QTemporaryDir>
#include <QtTest/QTest>

#include <functional>
#include <memory>

#include "platform/launcher.h"
#include "platform/machine_store.h"
#include "player/player_host_links.h"
#include "player/player_viewer_base.h"
#include "settings/app_settings.h"
#include "test_http_server.h"
#include "test_media.h"

namespace player_test {

enum class HostKind { Wmp, Rm };

// Headless engines: no picture, no sound, a short network time-out.
inline CMediaEngineOptions HeadlessEngine(int networkTimeoutMs = 3000) {
    CMediaEngineOptions options;
    options.video = EngineVideo::None;
    options.audio = false;
    options.networkTimeoutMs = networkTimeoutMs;
    return options;
}

// The server that every test of a program shares, serving the media folder.
CTestHttpServer& Server();

// Real settings over a machine store in a temporary file, and a record of the main window's
// on-top placements.
struct OnTopLog {
    OnTopLog();
    QTemporaryDir dir;
    CMachineStore store;
    CLaunchRecorder launcher;
    CAppSettings settings;
    QList<bool> placed;
};

// A host of the given kind with the given engine options, linked to log when given.
std::unique_ptr<CPlayerViewerBase> MakeHost(HostKind kind, const CMediaEngineOptions& options,
                                            OnTopLog* log = nullptr, QWidget* parent = nullptr);

// Processes events until predicate holds or timeoutMs passes; true when it holds.
inline bool WaitFor(const std::function<bool()>& predicate, int timeoutMs = 30000) {
    return QTest::qWaitFor(predicate, timeoutMs);
}

inline int PlayingState() {
    return 3;
}
inline int PausedState(HostKind kind) {
    return kind == HostKind::Wmp ? 2 : 4;
}
inline int StoppedState(HostKind kind) {
    return kind == HostKind::Wmp ? 1 : 0;
}

}  // namespace player_test
