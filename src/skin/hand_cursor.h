#pragma once

#include <QCursor>

// The platform's pointing-hand cursor, shown over links and slider thumbs.
QCursor GetHandCursor();
