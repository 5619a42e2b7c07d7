/*
 * Builds the platform's pointing-hand cursor on each call and keeps no state.
 */
#include "skin/hand_cursor.h"

QCursor GetHandCursor() { return QCursor(Qt::PointingHandCursor); }
