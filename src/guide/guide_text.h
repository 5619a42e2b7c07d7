#pragma once

#include <QString>

// A guide's text made fit to show, as a stream's title is: control characters and the
// invisible characters that format text (bidirectional overrides and isolates among them)
// removed, so that a guide cannot reverse or break the lines it is shown in. A title becomes
// one line (line breaks and runs of blanks one blank); a description keeps its line breaks.
QString CleanGuideTitle(const QString& text);
QString CleanGuideDescription(const QString& text);
