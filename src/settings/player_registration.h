#pragma once

#include <QString>

class CMachineStore;

// The player controls the registration helper knows, by the library name it is given.
enum class PlayerControl { WindowsMedia, RealPlayer };

// The control a library name ("wmp.dll", "rmoc3260.dll", in any case, with or without a
// folder) stands for; false when it names neither.
bool PlayerControlFromLibrary(const QString& library, PlayerControl* control);

// Writes the keys and values by which detection finds the control registered: its class key,
// the install marker and our control's version. False when the store refused a write.
bool RegisterPlayerControl(CMachineStore& store, PlayerControl control);
