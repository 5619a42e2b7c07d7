#pragma once

class QString;
class QWidget;

// Keeps a top-level window above other windows, or stops doing so, without moving or resizing
// it. A visible window stays visible, so a dialog running its own event loop keeps running.
void PlaceWindowOnTop(QWidget* window, bool onTop);

// Whether windows on that Qt platform ("xcb", "wayland", ...) can be kept above the others:
// under Wayland the compositor alone decides, and a program's request does nothing.
bool WindowSystemAllowsOnTop(const QString& platformName);
