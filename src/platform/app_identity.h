#pragma once

// The product's name: message-box titles, the machine-store key and the window title use it.
inline constexpr char kAppName[] = "Zentavo";

// The desktop entry's name without ".desktop": the Wayland app_id, and the name docks and task
// bars find the program's icon and launcher under.
inline constexpr char kDesktopFileName[] = "example.zentavo.Zentavo";
