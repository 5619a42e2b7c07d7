#pragma once

#include <QString>

// Small media files made by ffmpeg into the test sandbox, once per test program.
namespace test_media {

enum class Kind { Wmv, Wma, Mp3, Rm };

// The file's name ("clip.wmv"); its path is Dir() + "/" + name.
QString FileName(Kind kind);
// Makes the file when it does not exist yet and returns its path; empty when ffmpeg failed.
QString Path(Kind kind);
// The folder that holds the files.
QString Dir();
// A file with a media extension whose content is not media.
QString NotMediaPath();

}  // namespace test_media
