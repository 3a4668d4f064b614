#pragma once

#include <functional>

namespace metafile {

// Runs `play` on a thread of Qt's own pool and returns when it is done. Qt's raster engine hands
// a big fill (a hatch or pattern over many rows) to that pool and waits for it, unless the thread
// that draws is one of the pool's own: played anywhere else, the fills' processor time would run
// on threads the playing thread's clock never sees, and the time limit would miss it. The pool
// has one thread more while the play runs, so the window's own fills still find theirs.
void runOnPaintThread(const std::function<void()>& play);

}  // namespace metafile
