#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string_view>

#include "engine/core/loop/Runtime.h"

// What every harness sets up once, before its first input: no console output (logging is part of what
// runs, printing it would only slow the run), the shipped assets as the app data folder, a persistent
// data folder of its own, the game's types registered and one runtime for the whole run.
class FuzzEnvironment {
public:
    static FuzzEnvironment& get();

    engine::Runtime& runtime() { return *runtime_; }
    const std::filesystem::path& dataFolder() const { return dataFolder_; }

    // A broken property of the code under test: prints what broke and aborts, so libFuzzer keeps the
    // input as a crash.
    [[noreturn]] static void fail(std::string_view what, std::string_view detail);

    // The input as text (inputs may hold any bytes, NULs included).
    static std::string_view text(const uint8_t* data, size_t size) {
        return {reinterpret_cast<const char*>(data), size};
    }

private:
    FuzzEnvironment();

    std::filesystem::path dataFolder_;
    std::unique_ptr<engine::Runtime> runtime_;
};
