#include "CommandLine.h"

#include "ParseNumber.h"

const char* CommandLine::usage() {
    return "usage: rollbomb [--headless] [--frames N] [--script FILE] [--level NAME] [--data-dir DIR]\n"
           "                [--assets-dir DIR] [--seed N]\n"
           "  --headless        run without a window (null renderer, dummy audio)\n"
           "  --frames N        frames to run headless before exiting (default 600, 10 s at 60 fps)\n"
           "  --script FILE     play a QA script headless (see README), then exit\n"
           "  --level NAME      play that scene of the build list as the level (e.g. Playground)\n"
           "  --data-dir DIR    folder for model files and saves (default ~/.local/share/rollbomb)\n"
           "  --assets-dir DIR  the game's content folder (default: the shipped assets/)\n"
           "  --seed N          seed of the shared random generator (default 1)\n";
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
