// What every graph works with: the lines to the user and the run log, the
// window's graphics state, the clock that stamps the names of captured bitmap
// files, and the file system they are written to.
#pragma once

#include "platform/clock.h"
#include "platform/file_system.h"
#include "platform/graphics.h"
#include "platform/io.h"

namespace quor {

struct GraphContext {
    Io& io;
    Graphics& g;
    Clock& clock;
    FileSystem& files;
};

// The graph is ready to be looked at: it is shown and the display waits for
// the user to go on (Enter; what was typed is ignored and not logged).
void wait_for_enter(GraphContext& gc);

}  // namespace quor
