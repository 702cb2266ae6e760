/*
 * Turns a burst of tones into one bell on stderr.
 */
#include "platform/tone.h"

#include <cstdio>

namespace quor {

void TerminalBell::BEEPQQ(int, int) {
    auto now = std::chrono::steady_clock::now();
    if (!rang_ || now - last_ > std::chrono::milliseconds(300)) {
        std::fputc('\a', stderr);
        std::fflush(stderr);
        rang_ = true;
    }
    // Stamped on silent calls too: tones 200 ms apart ring once, however long they continue.
    last_ = now;
}

}  // namespace quor
