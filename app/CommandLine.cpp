/*
 * Turns the program's arguments into a CommandLine value, or into one error message.
 * CommandLine::parse starts from the field defaults and walks the arguments from left to right,
 * filling fields as it goes and handing the window and recording options to helpers. The first bad
 * argument ends the walk and the half-filled value is dropped, so a caller gets complete settings
 * or none. Clashes between options are looked for once, after the walk, so the order of the
 * options does not matter. `error` is expected to come in empty, because several branches write
 * their message only then.
 */
#include "CommandLine.h"

#include "engine/core/base/PlainText.h"
#include "engine/core/base/WallClock.h"

namespace {

// "a<sep>b<sep>..." as exactly `count` whole numbers of at least `least`.
bool parseList(const std::string& text, char sep, int* out, size_t count, int least) {
    size_t start = 0;
    for (size_t i = 0; i < count; ++i) {
        // Every piece but the last ends at the next separator; the last takes the rest of the
        // text, so the "x2" of "540x960x2" stays in the final piece for parseNumber to judge.
        // "540x960" splits into characters 0 to 2 and 4 to 6. "540" alone has no separator and
        // fails.
        const size_t end = i + 1 < count ? text.find(sep, start) : text.size();
        // The npos test comes first, or a missing separator would make the piece run to the end of
        // the text. Numbers stored before a failure stay in `out`, so a caller must not use it
        // after false.
        if (end == std::string::npos ||
            !engine::parseNumber(std::string_view(text).substr(start, end - start), out[i]) ||
            out[i] < least) {
            return false;
        }
        // A separator that was found lies inside the text, so the next start is at most
        // text.size() and substr cannot throw; "540x" just gives an empty second piece.
        start = end + 1;
    }
    return true;
}

} // namespace

// The defaults in this text are typed by hand: 600 frames, seed 1 and 540x960 have to follow the
// initialisers in CommandLine when those change.
const char* CommandLine::usage() {
    return "usage: rollbomb [--headless] [--frames N] [--script FILE] [--level NAME] [--data-dir DIR]\n"
           "                [--assets-dir DIR] [--seed N] [--window WxH] [--safe-area L,T,R,B]\n"
           "                [--screenshot FILE] [--record FILE | --replay FILE] [--autoplay]\n"
           "                [--clock YYYY-MM-DDTHH:MM:SS]\n"
           "  --headless        run without a window (dummy audio; draws offscreen only for pictures)\n"
           "  --frames N        frames to run before exiting (headless default 600, 10 s at 60 fps;\n"
           "                    a window runs until it is closed)\n"
           "  --script FILE     play a QA script headless (see README), then exit\n"
           "  --level NAME      play that scene of the build list as the level (e.g. Playground)\n"
           "  --data-dir DIR    folder for model files and saves (default ~/.local/share/rollbomb)\n"
           "  --assets-dir DIR  the game's content folder (default: the shipped assets/)\n"
           "  --seed N          seed of the shared random generator (default 1)\n"
           "  --window WxH      window size in points (default 540x960)\n"
           "  --safe-area L,T,R,B  insets in pixels from each edge kept clear of the UI, like a notch\n"
           "  --screenshot FILE write a PNG of the last frame before exiting (headless too)\n"
           "  --record FILE     record the run's input (with its seed, level, screen and time steps)\n"
           "                    into FILE when it ends, and log the state hash of the last frame\n"
           "  --replay FILE     play a recorded run again to its last frame (or --frames), ignoring\n"
           "                    the window's own input, and log the state hash of the last frame\n"
           "  --autoplay        the bot plays: it starts the level and steers and throws by itself; "
           "headless,\n"
           "                    the run ends with the level and logs the result (\"Bot: Level3 won after "
           "...\")\n"
           "  --clock DATE      start the calendar clock at DATE, UTC, from 1970 to 9999 (e.g.\n"
           "                    2027-01-04T12:00:00) and read real-time measures as 0, so two runs with\n"
           "                    the same seed and input write the same bytes (log, analytics file)\n";
}

std::optional<CommandLine> CommandLine::parse(const std::vector<std::string>& args, std::string& error) {
    CommandLine cl;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Hands out the argument after the option and moves `i` onto it, so the loop does not read
        // it as an option too. Whatever comes next is taken, even with leading dashes: "--level
        // --headless" asks for a level called "--headless". Each call uses up an argument, so call
        // it once per option.
        auto value = [&]() -> const std::string* {
            if (i + 1 >= args.size()) {
                error = a + " needs a value";
                return nullptr;
            }
            return &args[++i];
        };
        if (a == "--headless") {
            cl.headless = true;
        } else if (a == "--autoplay") {
            cl.autoplay = true;
        } else if (a == "--help" || a == "-h") {
            // The walk goes on after this flag, so a bad argument further on still makes parse
            // fail.
            cl.help = true;
        } else if (a == "--frames") {
            const std::string* v = value();
            if (!v || !engine::parseNumber(*v, cl.frames) || cl.frames < 0) {
                // When value() found nothing to hand out, its "needs a value" message is already
                // here and is kept.
                if (error.empty()) {
                    error = "--frames needs a whole number of frames, 0 or more";
                }
                return std::nullopt;
            }
            // Tells a typed --frames 600 from the default 600: only the typed one ends a window's
            // run.
            cl.framesGiven = true;
        } else if (a == "--window" || a == "--safe-area" || a == "--screenshot") {
            if (!parseWindowOption(cl, a, value(), error)) {
                return std::nullopt;
            }
        } else if (a == "--seed") {
            const std::string* v = value();
            if (!v || !engine::parseNumber(*v, cl.seed)) {
                if (error.empty()) {
                    error = "--seed needs a whole number";
                }
                return std::nullopt;
            }
            // Tells a typed --seed 1 from the default 1; RunRecording::prepare refuses a differing
            // seed only when it was typed.
            cl.seedGiven = true;
        } else if (a == "--clock") {
            const std::string* v = value();
            // Stores and tests in one step. The test asks whether there is a value, not whether it
            // is nonzero, so a tick count of 0 would still count as given.
            if (!v || !(cl.clock = engine::WallClock::parseUtc(*v))) {
                if (error.empty()) {
                    error = "--clock needs a UTC date and time YYYY-MM-DDTHH:MM:SS from 1970 to 9999, like "
                            "2027-01-04T12:00:00";
                }
                return std::nullopt;
            }
        } else if (a == "--record" || a == "--replay") {
            if (!parseRecordOption(cl, a, value(), error)) {
                return std::nullopt;
            }
        } else if (a == "--script") {
            const std::string* v = value();
            if (!v || v->empty()) {
                if (error.empty()) {
                    error = "--script needs a file";
                }
                return std::nullopt;
            }
            cl.script = *v;
            // GameApp plays the script in runHeadless, and windowFrame does not look at it, so a
            // script run has to be headless.
            cl.headless = true;
        } else if (a == "--level") {
            const std::string* v = value();
            // An empty name is refused because an empty field means the option was not given, and
            // the mistake would go unnoticed.
            if (!v || v->empty()) {
                if (error.empty()) {
                    error = "--level needs a scene name";
                }
                return std::nullopt;
            }
            cl.level = *v;
        } else if (a == "--data-dir" || a == "--assets-dir") {
            const std::string* v = value();
            if (!v || v->empty()) {
                if (error.empty()) {
                    error = a + " needs a folder";
                }
                return std::nullopt;
            }
            (a == "--data-dir" ? cl.dataDir : cl.assetsDir) = *v;
        } else {
            error = "unknown argument '" + a + "'";
            return std::nullopt;
        }
    }
    if (!checkCombination(cl, error)) {
        return std::nullopt;
    }
    return cl;
}

// `v` comes straight from parse's value(): null when the arguments ran out, with the message
// already written, or an empty string when an empty argument was passed, which gets its message
// here.
bool CommandLine::parseRecordOption(CommandLine& cl, const std::string& option, const std::string* v,
                                    std::string& error) {
    if (!v) {
        return false; // `error` says the value is missing
    }
    if (v->empty()) {
        error = option + " needs a file";
        return false;
    }
    (option == "--record" ? cl.record : cl.replay) = *v;
    return true;
}

// Each clash involves --replay, so --record may go with --script, --clock or --autoplay. The first
// clash found is the one reported.
bool CommandLine::checkCombination(const CommandLine& cl, std::string& error) {
    if (!cl.replay.empty() && !cl.record.empty()) {
        error = "--record and --replay cannot go together (a replay plays a recording as it is)";
        return false;
    }
    if (!cl.replay.empty() && !cl.script.empty()) {
        error = "--replay plays the recorded input and takes no --script (record the script's run instead)";
        return false;
    }
    if (!cl.replay.empty() && cl.clock) {
        error = "--replay plays the recorded input and takes no --clock (the recording holds its clock)";
        return false;
    }
    if (!cl.replay.empty() && cl.autoplay) {
        // The bot's fingers would join the recorded ones; a run the bot played replays without it.
        error = "--replay plays the recorded input and takes no --autoplay (record the bot's run instead)";
        return false;
    }
    return true;
}

// Whatever is not --window or --safe-area ends up in the --screenshot branches, so another option
// routed here needs its own branch ahead of them.
bool CommandLine::parseWindowOption(CommandLine& cl, const std::string& option, const std::string* v,
                                    std::string& error) {
    if (!v) {
        return false; // `error` says the value is missing
    }
    if (option == "--window") {
        int size[2] = {0, 0};
        // Both sides must be at least 1: GameApp::setUpScreen divides by the height to get the
        // headless screen's width.
        if (!parseList(*v, 'x', size, 2, 1)) {
            error = "--window needs a size WIDTHxHEIGHT in points, like 540x960";
            return false;
        }
        cl.windowWidth = size[0];
        cl.windowHeight = size[1];
    } else if (option == "--safe-area") {
        // Writes straight into the field in the order left, top, right, bottom. "0,88,0,68" keeps
        // 88 pixels clear at the top and 68 at the bottom; "0,88" fails for want of separators.
        if (!parseList(*v, ',', cl.safeArea, 4, 0)) {
            error = "--safe-area needs four insets in pixels, LEFT,TOP,RIGHT,BOTTOM, 0 or more";
            return false;
        }
    } else if (v->empty()) {
        error = "--screenshot needs a file";
        return false;
    } else {
        cl.screenshot = *v;
    }
    return true;
}
