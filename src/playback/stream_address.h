#pragma once

#include <QString>

#include "catalogue/player_type.h"

// True when characters 2 and 3 are ":\", as in a drive letter, a colon and a backslash.
bool IsLocalPath(const QString& text);

// The catalogue's address with every blank removed, as the players are given it.
QString WithoutBlanks(const QString& url);
