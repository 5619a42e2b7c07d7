#pragma once

#include <cstdint>

// True only when the system could be asked and its connection flags are not exactly 0x20
// (offline); the flags are compared as a whole value, not bit by bit.
bool IsConnectedState(bool queried, std::uint32_t flags);

// Asks the system whether a connection exists.
bool IsInternetConnected();
