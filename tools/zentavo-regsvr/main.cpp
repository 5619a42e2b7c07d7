// zentavo-regsvr: registers Zentavo's player controls, taking the arguments of the system's
// control registration tool: [-s] LIBRARY, where LIBRARY is "wmp.dll" (the Windows Media
// surface) or "rmoc3260.dll" (the RealPlayer surface). It checks that the media engine can be
// created on this machine and, if so, writes the registration that player detection reads.
// Exit status: 0 registered, 1 bad arguments, 2 unknown library, 3 no media engine,
// 4 the machine store refused the registration. With -s nothing is printed.
#include <QCoreApplication>
#include <QStringList>

#include <cstdio>

#include "platform/machine_store.h"
#include "player/media_engine.h"
#include "settings/player_registration.h"

namespace {

enum ExitCode {
    kRegistered = 0,
    kBadArguments = 1,
    kUnknownLibrary = 2,
    kNoEngine = 3,
    kStoreRefused = 4
};

void Say(bool silent, FILE* stream, const QString& text) {
    if (silent) return;
    std::fprintf(stream, "%s\n", qPrintable(text));
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    bool silent = false;
    QStringList libraries;
    for (const QString& argument : app.arguments().mid(1)) {
        if (argument == "-s" || argument == "/s" || argument == "-S" || argument == "/S") {
            silent = true;
        } else if (argument.startsWith('-')) {
            Say(false, stderr, QStringLiteral("zentavo-regsvr: unknown option %1").arg(argument));
            return kBadArguments;
        } else {
            libraries << argument;
        }
    }
    if (libraries.size() != 1) {
        Say(silent, stderr, QStringLiteral("usage: zentavo-regsvr [-s] wmp.dll|rmoc3260.dll"));
        return kBadArguments;
    }
    PlayerControl control;
    if (!PlayerControlFromLibrary(libraries.front(), &control)) {
        Say(silent, stderr,
            QStringLiteral("zentavo-regsvr: %1 is not a Zentavo player control")
                .arg(libraries.front()));
        return kUnknownLibrary;
    }
    if (!CMediaEngine::CanCreate()) {
        Say(silent, stderr, QStringLiteral("zentavo-regsvr: the media engine cannot be started"));
        return kNoEngine;
    }
    CMachineStore store;
    if (!RegisterPlayerControl(store, control)) {
        Say(silent, stderr,
            QStringLiteral("zentavo-regsvr: could not write %1").arg(store.FilePath()));
        return kStoreRefused;
    }
    Say(silent, stdout, QStringLiteral("%1 registered.").arg(libraries.front()));
    return kRegistered;
}
