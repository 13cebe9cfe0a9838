#include "CommandLine.h"

#include "ParseNumber.h"

namespace {

// "a<sep>b<sep>..." as exactly `count` whole numbers of at least `least`.
bool parseList(const std::string& text, char sep, int* out, size_t count, int least) {
    size_t start = 0;
    for (size_t i = 0; i < count; ++i) {
        const size_t end = i + 1 < count ? text.find(sep, start) : text.size();
        if (end == std::string::npos ||
            !parseNumber(std::string_view(text).substr(start, end - start), out[i]) || out[i] < least) {
            return false;
        }
        start = end + 1;
    }
    return true;
}

} // namespace

const char* CommandLine::usage() {
    return "usage: rollbomb [--headless] [--frames N] [--script FILE] [--level NAME] [--data-dir DIR]\n"
           "                [--assets-dir DIR] [--seed N] [--window WxH] [--safe-area L,T,R,B]\n"
           "                [--screenshot FILE] [--autoplay]\n"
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
           "  --autoplay        the bot plays: it starts the level and steers and throws by itself; "
           "headless,\n"
           "                    the run ends with the level and logs the result (\"Bot: Level3 won after "
           "...\")\n";
}

std::optional<CommandLine> CommandLine::parse(const std::vector<std::string>& args, std::string& error) {
    CommandLine cl;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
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
            cl.help = true;
        } else if (a == "--frames") {
            const std::string* v = value();
            if (!v || !parseNumber(*v, cl.frames) || cl.frames < 0) {
                if (error.empty()) {
                    error = "--frames needs a whole number of frames, 0 or more";
                }
                return std::nullopt;
            }
            cl.framesGiven = true;
        } else if (a == "--window" || a == "--safe-area" || a == "--screenshot") {
            if (!parseWindowOption(cl, a, value(), error)) {
                return std::nullopt;
            }
        } else if (a == "--seed") {
            const std::string* v = value();
            if (!v || !parseNumber(*v, cl.seed)) {
                if (error.empty()) {
                    error = "--seed needs a whole number";
                }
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
            cl.headless = true;
        } else if (a == "--level") {
            const std::string* v = value();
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
    return cl;
}

bool CommandLine::parseWindowOption(CommandLine& cl, const std::string& option, const std::string* v,
                                    std::string& error) {
    if (!v) {
        return false; // `error` says the value is missing
    }
    if (option == "--window") {
        int size[2] = {0, 0};
        if (!parseList(*v, 'x', size, 2, 1)) {
            error = "--window needs a size WIDTHxHEIGHT in points, like 540x960";
            return false;
        }
        cl.windowWidth = size[0];
        cl.windowHeight = size[1];
    } else if (option == "--safe-area") {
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
