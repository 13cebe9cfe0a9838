#include "engine/core/data/JsonReader.h"

#include <algorithm>
#include <set>

#include <nlohmann/json.hpp>

namespace engine {

namespace {

// Reasons quoting the parser's own message stay short: it repeats the token it stopped in, which may be
// a whole unterminated string.
constexpr std::size_t kReasonLength = 200;

std::string cut(std::string_view text, std::size_t limit) {
    if (text.size() <= limit) {
        return std::string(text);
    }
    return std::string(text.substr(0, limit)) + "...";
}

// The depth of the deepest bracket outside strings, scanned without recursion; false at the first one
// past the limit, with its offset.
bool withinDepth(std::string_view text, std::size_t& offset) {
    int depth = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '"') {
            i = JsonReader::endOfString(text, i);
        } else if (c == '[' || c == '{') {
            if (++depth > JsonReader::kMaxDepth) {
                offset = i;
                return false;
            }
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return true;
}

// Parses like nlohmann::json::parse, noting the keys of the top-level object that repeat.
nlohmann::json parseNotingRepeats(std::string_view text, std::vector<std::string>& repeated) {
    std::set<std::string> seen;
    // Depth 1 is inside the outermost value: the top-level object's own keys.
    return nlohmann::json::parse(
        text, [&](int depth, nlohmann::json::parse_event_t event, nlohmann::json& key) {
            if (depth == 1 && event == nlohmann::json::parse_event_t::key) {
                std::string name = key.get<std::string>();
                if (!seen.insert(name).second &&
                    std::find(repeated.begin(), repeated.end(), name) == repeated.end()) {
                    repeated.push_back(std::move(name));
                }
            }
            return true;
        });
}

} // namespace

bool JsonReader::parse(std::string_view text, nlohmann::json& out, std::string& error,
                       std::vector<std::string>* repeatedKeys) {
    if (const std::size_t nul = text.find('\0'); nul != std::string_view::npos) {
        error = "not valid JSON: a NUL byte at offset " + std::to_string(nul);
        return false;
    }
    if (!checkDepth(text, error)) {
        return false;
    }
    try {
        std::vector<std::string> repeated;
        out = repeatedKeys ? parseNotingRepeats(text, repeated) : nlohmann::json::parse(text);
        if (repeatedKeys) {
            *repeatedKeys = std::move(repeated);
        }
    } catch (const nlohmann::json::exception& e) {
        error = "not valid JSON: " + cut(e.what(), kReasonLength);
        return false;
    }
    return true;
}

bool JsonReader::checkDepth(std::string_view text, std::string& error) {
    std::size_t offset = 0;
    if (withinDepth(text, offset)) {
        return true;
    }
    error = "refused: nested deeper than " + std::to_string(kMaxDepth) + " levels (at offset " +
            std::to_string(offset) + ")";
    return false;
}

std::size_t JsonReader::endOfString(std::string_view text, std::size_t quote) {
    for (std::size_t i = quote + 1; i < text.size(); ++i) {
        if (text[i] == '\\') {
            ++i;
        } else if (text[i] == '"') {
            return i;
        }
    }
    return text.size();
}

std::string JsonReader::excerpt(std::string_view text, std::size_t limit) {
    return cut(text, limit);
}

std::string JsonReader::excerptOf(const nlohmann::json& value) {
    return cut(value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace), kEchoLength);
}

} // namespace engine
