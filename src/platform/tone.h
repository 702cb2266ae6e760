// The tone of a frequency and a duration. It never blocks.
#pragma once

#include <chrono>
#include <utility>
#include <vector>

namespace quor {

class Tone {
public:
    virtual ~Tone() = default;
    virtual void BEEPQQ(int frequency_hz, int duration_ms) = 0;
};

class SilentTone : public Tone {
public:
    void BEEPQQ(int, int) override {}
};

// Remembers every tone asked for, for tests.
class CountingTone : public Tone {
public:
    void BEEPQQ(int frequency_hz, int duration_ms) override { calls.emplace_back(frequency_hz, duration_ms); }
    std::vector<std::pair<int, int>> calls;
};

// A terminal has one sound, the bell. The tones of one message follow one
// another within a fraction of a second, so the bell rings once for the first
// tone after a quiet spell and stays silent for the rest of that burst.
class TerminalBell : public Tone {
public:
    void BEEPQQ(int frequency_hz, int duration_ms) override;

private:
    std::chrono::steady_clock::time_point last_{};
    bool rang_ = false;
};

}  // namespace quor
