/*
 * Reads the system clock once and splits that instant into local calendar fields and milliseconds.
 */
#include "platform/clock.h"

#include <chrono>
#include <ctime>

namespace quor {

ClockReading SystemClock::now() {
    using namespace std::chrono;
    auto t = system_clock::now();
    std::time_t tt = system_clock::to_time_t(t);
    std::tm tm{};
    localtime_r(&tt, &tm);
    ClockReading r;
    r.day = tm.tm_mday;
    r.month = tm.tm_mon + 1;
    r.year = tm.tm_year + 1900;
    r.hour = tm.tm_hour;
    r.minute = tm.tm_min;
    r.second = tm.tm_sec;
    // Taken from the same t as the second, so the two belong to one instant.
    r.millisecond = static_cast<int>(duration_cast<milliseconds>(t.time_since_epoch()).count() % 1000);
    return r;
}

}  // namespace quor
