#pragma once

#include <QString>

#include "catalogue/player_type.h"

// The file's name without folder and extension ("/music/Song.wma" gives "Song").
QString MediaNameFromPath(const QString& path);
