#pragma once

namespace engine {

// SIGINT (Ctrl-C) and SIGTERM (`timeout`, `kill`) as a request to quit. The handler only notes the
// signal in an atomic; the main loops (HeadlessLoop, WindowLoop) look at it every frame and quit the way
// a closed window does: focus loss, then quit, with the saves those make. A second quit signal within
// the repeat window of the first is the same request (`timeout` and process managers send it to the
// program and again to its process group); one that comes later takes the default action, so a second
// Ctrl-C ends a program whose quit hangs.
// Signals belong to the process, so this is process-wide; SDL is told to leave them alone (it would
// install handlers of its own that only post an event nobody reads in a headless run).
class QuitSignals {
public:
    static constexpr int kRepeatWindowMilliseconds = 1000;

    // Installs the handler for both signals (again after uninstall). Call it first thing in main: the
    // SDL hint must come before any SDL subsystem starts.
    static void install(int repeatWindowMilliseconds = kRepeatWindowMilliseconds);
    // Puts the default action back and forgets a signal received (for tests).
    static void uninstall();
    // The first signal that asked to quit (SIGINT or SIGTERM); 0 while none has.
    static int received();
    // "SIGINT" or "SIGTERM" for the signal received; empty while none has.
    static const char* receivedName();
    // What a shell expects from a program a signal stopped: 128 + the signal (130 for SIGINT, 143 for
    // SIGTERM); 0 while none has come.
    static int exitStatus();
};

} // namespace engine
