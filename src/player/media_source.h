#pragma once

#include <QString>

// The address a host keeps for a local file: "file:\\" followed by the path as given.
QString MakeLocalUrl(const QString& path);

// The form of an address that the engine opens: a local file's address becomes its path;
// every other address is passed on unchanged.
QString EngineSourceFromUrl(const QString& url);
