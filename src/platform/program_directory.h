#pragma once

#include <QString>

// The running program file's directory, with its trailing separator ("/opt/zentavo/").
QString GetProgramDirectory();

// The installed program's data folder (".../share/zentavo/" beside ".../bin/"), with its
// trailing separator: where the shipped catalogue and Help lie when they are not beside the
// program.
QString GetInstalledDataDirectory();
