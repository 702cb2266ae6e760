/*
 * Saves a rectangle of the graph window as a bitmap under a date-stamped name no file has yet, and
 * turns a failure into a numbered message. The error flag stays local, so callers get no result
 * back.
 */
#include <memory>
#include <string>

#include "console/messages.h"
#include "files/run_log.h"
#include "graphics/graph_frame.h"

namespace quor {

int capture_message(int status) {
    switch (status) {
        case GR_FILE_OPEN_ERROR: return 241;
        case GR_FILE_WRITE_ERROR: return 242;
        case GR_NO_BITMAP_FILE: return 243;
        case GR_IMAGE_DATA_INCONSISTENT: return 244;
        case GR_INSUFFICIENT_MEMORY: return 245;
        case GR_NO_ACTION: return 246;
        case GR_CLIPPED: return 247;
        case GR_INVALID_PARAMETER: return 248;
        default: return 240;
    }
}

void DO_CAPTURE(GraphContext& gc, std::string_view FIGNAME, int X1, int Y1, int X2, int Y2) {
    std::string name;
    std::unique_ptr<TextSink> unused;
    // OPENIT is false: only the name is chosen, no file is created and the sink stays null.
    const int named = OPENNONLOG(gc.io, gc.files, gc.clock, FIGNAME, "bmp", unused, name, false, true);
    gc.g.SETVIEWPORT(X1, Y1, X2, Y2);
    bool own = false;
    if (named != 0) {
        // No free name: the capture is skipped rather than written over a file.
        ERRMESS(gc.io, 240, own);
        return;
    }
    // The status is read only after a negative return, to pick the message.
    if (gc.g.SAVEIMAGE(gc.files, name, X1, Y1, X2, Y2) < 0) ERRMESS(gc.io, capture_message(gc.g.GRSTATUS()), own);
}

}  // namespace quor
