#pragma once

#include <QStringList>
#include <QTextStream>

// import-xmltv: replaces the catalogue's programme guide with what the XMLTV sources (files,
// plain or gzip, and http/https addresses) hold together, in one transaction. Prints the
// summary on `out` and what was passed over on `err`. Returns the exit status: 0 loaded;
// 1 when a source cannot be fetched, opened or read, or the catalogue cannot be written (the
// message names the source and line; the old guide stays as it was).
int ImportGuides(const QString& path, const QStringList& sources, int timeoutSeconds,
                 QTextStream& out, QTextStream& err);
