#pragma once

#include <QString>

// The running program file's directory, with its trailing separator ("/opt/zentavo/").
QString GetProgramDirectory();
