#pragma once

#include <functional>

#include "player/media_engine.h"

class CAppSettings;
class CUserPrompt;

// What a player host needs from the program around it.
struct PlayerHostLinks {
    // Message boxes ("Player initialize failed").
    CUserPrompt* prompt = nullptr;
    // The "ontop" setting, read for the right-click menu and stored by its on-top items.
    CAppSettings* settings = nullptr;
    // Places the main window above all others (true) or not, without moving or resizing it.
    std::function<void(bool)> placeMainWindowOnTop;
    // "Record" of the right-click menu: whether a recording is under way, and what starts or
    // stops one. Without them the menu has no "Record".
    std::function<bool()> isRecording;
    std::function<void()> toggleRecording;
    // How the host's engine shows pictures and plays sound.
    CMediaEngineOptions engine;
};
