#pragma once

// libmpv is loaded when the program runs, not when it starts: with the codecs, formats and
// graphics libraries it needs it is more than 200 shared libraries, whose loading took longer
// than everything else before the first picture. The program starts loading it on a thread
// of its own at start-up; the first call of any mpv_ function waits for that load to end.
// Without the library, mpv_create() answers nullptr (no engine can be created).

// Starts loading libmpv on a thread of its own, once; later calls do nothing.
void StartLoadingMediaLibrary();
