#pragma once

#include <QString>

// Small media files made by ffmpeg into the test sandbox, once per test program.
namespace test_media {

enum class Kind { Wmv, Wma, Mp3, Rm };

// The file's name ("clip.wmv"); its path is Dir() + "/" + name.
QString FileName(Kind kind);
// Makes the 3-second clip when it does not exist yet and returns its path; empty when ffmpeg
// failed.
QString Path(Kind kind);
// The same kind of clip lasting 30 s ("long-" + its file name), for tests that need it still
// playing after steps a busy machine may make slow.
QString LongPath(Kind kind);
// The folder that holds the files.
QString Dir();
// A file with a media extension whose content is not media.
QString NotMediaPath();

}  // namespace test_media
