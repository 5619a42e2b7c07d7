#pragma once

#include <QString>

// Process-wide test sandbox: every test program runs with its own temporary home, so the
// machine store, XDG folders and generated media never touch the user's files.
namespace test_env {

// Points HOME, the XDG folders and ZENTAVO_REGISTRY into a fresh temporary directory.
// Called by the test mains before the QApplication exists.
void Isolate();

// The temporary directory made by Isolate(); removed when the process ends.
QString SandboxDir();

// Names the desktop's music and videos folders in the sandbox's XDG user-dirs file.
bool SetUserMediaFolders(const QString& music, const QString& videos);

// True when the GUI runs on a real X server (xcb), as shaped-window and video tests need.
bool HasRealDisplay();

}  // namespace test_env
