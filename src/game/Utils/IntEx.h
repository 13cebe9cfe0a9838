#pragma once

#include <cstdint>
#include <string>

namespace Utils {

// Helpers on 32-bit integers: ordinals, short coin texts and remapping.
class IntEx {
public:
    // "1st", "2nd", "11th", ...; zero and negatives get no suffix.
    static std::string ToOrdinal(int32_t num);

    // Short text for coin amounts: grouped up to 9,999, then whole thousands ("12K", "1,234K")
    // and from ten million whole millions ("12M", "1,234M"). Never carries a fraction.
    static std::string KiloFormat(int32_t num);

    static float Remap(int32_t value, float from1, float to1, float from2, float to2, bool clamp = false);
    static float Remap01(int32_t value, float from1, float to1);

    // Separator placed between digit groups of three; "," unless a locale sets another one.
    static void SetGroupSeparator(std::string sep);
    static const std::string& GroupSeparator();

    // Digits grouped in threes with the current separator; a leading '-' for negatives.
    static std::string Grouped(int64_t num);
};

} // namespace Utils
