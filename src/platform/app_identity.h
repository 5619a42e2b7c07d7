#pragma once

// The product's name: message-box titles, the machine-store key and the window title use it.
inline constexpr char kAppName[] = "Zentavo";
