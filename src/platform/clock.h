// Date and time of day.
#pragma once

namespace quor {

struct ClockReading {
    int day = 1;          // 1..31
    int month = 1;        // 1..12
    int year = 2000;      // full year; year % 100 is the two-digit year
    int hour = 0;         // 0..23
    int minute = 0;       // 0..59
    int second = 0;       // 0..59
    int millisecond = 0;  // 0..999
    int year2() const { return year % 100; }
};

class Clock {
public:
    virtual ~Clock() = default;
    virtual ClockReading now() = 0;
};

// The machine's local time.
class SystemClock : public Clock {
public:
    ClockReading now() override;
};

// A clock that always shows the same moment, for tests.
class FixedClock : public Clock {
public:
    explicit FixedClock(ClockReading at) : at_(at) {}
    ClockReading now() override { return at_; }
    void set(ClockReading at) { at_ = at; }

private:
    ClockReading at_;
};

}  // namespace quor
