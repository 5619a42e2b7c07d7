#pragma once

class QWidget;

// Keeps a top-level window above other windows, or stops doing so, without moving or resizing
// it. A visible window stays visible, so a dialog running its own event loop keeps running.
void PlaceWindowOnTop(QWidget* window, bool onTop);
