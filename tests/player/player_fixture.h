#pragma once

#include <QString>
#include <QtTest/QTest>

#include <functional>
#include <memory>

#include "player/player_host_links.h"
#include "player/player_viewer_base.h"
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

// A host of the given kind with headless engine options and on-top links that record.
struct OnTopLog {
    bool setting = false;
    QList<bool> placed;
    QList<bool> stored;
};
std::unique_ptr<CPlayerViewerBase> MakeHost(HostKind kind, const CMediaEngineOptions& options,
                                            OnTopLog* log = nullptr, QWidget* parent = nullptr);

// Processes events until predicate holds or timeoutMs passes; true when it holds.
inline bool WaitFor(const std::function<bool()>& predicate, int timeoutMs = 10000) {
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
