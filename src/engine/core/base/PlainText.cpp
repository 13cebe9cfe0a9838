/*
 * Trims, splits and formats short pieces of text. The trimming and splitting functions return
 * views into the caller's text, which must outlive them; only hexDigits builds a new string.
 */
#include "engine/core/base/PlainText.h"

namespace engine {

namespace {

bool blank(char c) {
    return c == ' ' || c == '\t' || c == '\r';
}

} // namespace

std::string_view trimBlanks(std::string_view text) {
    while (!text.empty() && blank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && blank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

std::vector<std::string_view> splitWords(std::string_view text) {
    std::vector<std::string_view> out;
    size_t i = 0;
    while (i < text.size()) {
        // A carriage return does not separate words here, unlike in trimBlanks, so it stays part
        // of its word.
        while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) {
            ++i;
        }
        const size_t start = i;
        while (i < text.size() && text[i] != ' ' && text[i] != '\t') {
            ++i;
        }
        if (i > start) {
            out.push_back(text.substr(start, i - start));
        }
    }
    return out;
}

std::string hexDigits(uint64_t value, int count) {
    static constexpr char digits[] = "0123456789abcdef";
    std::string out(static_cast<size_t>(count > 0 ? count : 0), '0');
    // Fills from the right, taking the low four bits each time: 0x1a2b with count 3 gives "a2b",
    // with count 6 "001a2b". A count of zero or less gives an empty string.
    for (int i = count - 1; i >= 0; --i) {
        out[static_cast<size_t>(i)] = digits[value & 0xfu];
        value >>= 4;
    }
    return out;
}

} // namespace engine
