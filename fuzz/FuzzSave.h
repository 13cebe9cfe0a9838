#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/core/reflection/Reflection.h"

enum class FuzzTier { Low = 1, High = 9 };
ENGINE_ENUM(FuzzTier, {"Low", 1}, {"High", 9})

struct FuzzSaveInner {
    ENGINE_RECORD_INLINE(FuzzSaveInner)
    std::string name;
    int32_t n = 0;
    std::vector<float> samples;
    static void describe(engine::TypeBuilder<FuzzSaveInner>& t) {
        t.field("name", &FuzzSaveInner::name)
            .field("n", &FuzzSaveInner::n)
            .field("samples", &FuzzSaveInner::samples);
    }
};

// A save record holding every kind the binary store can keep, nested records and collections of them
// included: the save-game records hold only texts and integers, so the store's reader is fuzzed through
// this one as well.
struct FuzzSave {
    ENGINE_RECORD_INLINE(FuzzSave)
    bool flag = false;
    int32_t count = 0;
    int64_t big = 0;
    uint64_t huge = 0;
    float f = 0;
    double d = 0;
    std::string text;
    FuzzTier tier = FuzzTier::Low;
    glm::vec2 v2{0.0f};
    glm::vec3 v3{0.0f};
    engine::Color color{};
    std::vector<std::string> names;
    std::map<std::string, int32_t> tally;
    std::map<int32_t, FuzzSaveInner> byLevel;
    FuzzSaveInner inner;
    std::vector<FuzzSaveInner> inners;

    static void describe(engine::TypeBuilder<FuzzSave>& t) {
        t.field("flag", &FuzzSave::flag)
            .field("count", &FuzzSave::count)
            .field("big", &FuzzSave::big)
            .field("huge", &FuzzSave::huge)
            .field("f", &FuzzSave::f)
            .field("d", &FuzzSave::d)
            .field("text", &FuzzSave::text)
            .field("tier", &FuzzSave::tier)
            .field("v2", &FuzzSave::v2)
            .field("v3", &FuzzSave::v3)
            .field("color", &FuzzSave::color)
            .field("names", &FuzzSave::names)
            .field("tally", &FuzzSave::tally)
            .field("byLevel", &FuzzSave::byLevel)
            .field("inner", &FuzzSave::inner)
            .field("inners", &FuzzSave::inners);
    }
};
