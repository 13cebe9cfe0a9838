#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace engine {

// The one way data files are read as JSON: model files, scenes, templates, data assets, the build list
// and catalogue imports all come through here, so a damaged or hostile file is refused the same way
// everywhere instead of crashing whatever walks the value afterwards.
class JsonReader {
public:
    // Deeper input is refused before it is parsed: printing, copying and comparing values recurse.
    static constexpr int kMaxDepth = 256;
    // The most characters of a value or of the text that a log line quotes.
    static constexpr std::size_t kEchoLength = 80;

    // Parses `text` as exactly one JSON value with nothing but white space after it. Refuses a NUL byte
    // anywhere (valid JSON never holds one, and the parser would stop at it and accept what came before)
    // and nesting deeper than kMaxDepth. On failure `out` is left alone and `error` says why, complete
    // enough to follow the file's name in a log line ("not valid JSON: ...").
    // With `repeatedKeys`, each key of a top-level object that comes more than once is added to it (once):
    // the parser keeps only its last value, so whoever must not lose stored text needs to know.
    static bool parse(std::string_view text, nlohmann::json& out, std::string& error,
                      std::vector<std::string>* repeatedKeys = nullptr);
    // False, with `error` saying where, when brackets outside strings nest deeper than kMaxDepth. Scans
    // without recursion, so any depth is safe to check; for JSON another parser reads (glTF files).
    static bool checkDepth(std::string_view text, std::string& error);

    // The offset of the quote that closes the string opened at `quote` (escapes skipped), or the text's
    // size when it never closes. For scans of JSON text that must step over strings.
    static std::size_t endOfString(std::string_view text, std::size_t quote);

    // At most `limit` characters of the text, "..." marking a cut.
    static std::string excerpt(std::string_view text, std::size_t limit = kEchoLength);
    // The value as compact JSON, cut like text; bytes that are not UTF-8 are replaced.
    static std::string excerptOf(const nlohmann::json& value);
};

} // namespace engine
