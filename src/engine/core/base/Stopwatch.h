#pragma once

#include <chrono>

namespace engine {

// Real elapsed time, for reports of how long work took (a bake, drawing a frame): the steady clock, not
// the calendar (WallClock), which a headless run moves only with its frames. A run that must repeat
// byte for byte (`--clock`) freezes every stopwatch, which then reads 0: what it measures is the
// machine's speed, not the game's. Frozen or not is one setting for the process, like the calendar.
class Stopwatch {
public:
    // Starts now.
    Stopwatch();
    // Seconds since the start; 0 while stopwatches are frozen.
    double seconds() const;

    static void freeze(bool frozen);
    static bool frozen();

private:
    std::chrono::steady_clock::time_point start_;
};

} // namespace engine
