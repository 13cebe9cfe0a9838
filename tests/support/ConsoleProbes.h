#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>

#include "engine/core/objects/Component.h"
#include "engine/core/reflection/TypeBuilder.h"
#include "game/Kernel/Console/ConsoleCommand.h"
#include "game/Kernel/Console/SelectorList.h"

namespace consoletest {

using Kernel::ConsoleCommand;
using Kernel::ConsoleKey;

// One command of each form, with decoys the scan must skip: a property in the button form, a stored field
// and a method in the slider form. The properties come first in the table, so the scan order shows that
// methods are listed before properties.
class ConsoleTrio : public engine::Component {
    ENGINE_TYPE_INLINE(ConsoleTrio, engine::Component)

public:
    float speed = 1.0f;
    int32_t quality = 0;
    bool loud = false;
    float decoyField = 0.0f;
    int presses = 0;
    int slides = 0;

    float Speed() const { return speed; }
    void SetSpeed(float v) { speed = v; }
    int32_t Quality() const { return quality; }
    void SetQuality(int32_t v) { quality = v; }
    bool Loud() const { return loud; }
    void SetLoud(bool v) { loud = v; }
    void Press_Cmd() { ++presses; }
    void Slide_Cmd() { ++slides; }
    std::shared_ptr<Kernel::ISelectorList> Qualities() const {
        auto list = std::make_shared<Kernel::SelectorList<int32_t>>();
        list->Add("Low", 0);
        list->Add("Mid", 1);
        list->Add("High", 2);
        return list;
    }

    static void describe(engine::TypeBuilder<ConsoleTrio>& t) {
        t.property("Speed", &ConsoleTrio::Speed, &ConsoleTrio::SetSpeed)
            .attach(ConsoleCommand("Speed", 0.0f, 1.0f));
        t.property("Loud", &ConsoleTrio::Loud, &ConsoleTrio::SetLoud).attach(ConsoleCommand("Loud"));
        t.field("decoyField", &ConsoleTrio::decoyField).attach(ConsoleCommand("Decoy", 0.0f, 1.0f));
        t.operation("Slide_Cmd", &ConsoleTrio::Slide_Cmd).attach(ConsoleCommand("Slide", 0.0f, 1.0f));
        t.operation("Press_Cmd", &ConsoleTrio::Press_Cmd).attach(ConsoleCommand("Press", ConsoleKey("P")));
        t.property("Quality", &ConsoleTrio::Quality, &ConsoleTrio::SetQuality)
            .attach(ConsoleCommand("Quality", "Qualities"));
        t.operation("Qualities", &ConsoleTrio::Qualities);
    }
};

// A base with a counting button whose result is its caption.
class ConsoleCounter : public engine::Component {
    ENGINE_TYPE_INLINE(ConsoleCounter, engine::Component)

public:
    int32_t count = 0;
    int32_t Count_Cmd() { return ++count; }

    static void describe(engine::TypeBuilder<ConsoleCounter>& t) {
        t.operation("Count_Cmd", &ConsoleCounter::Count_Cmd).attach(ConsoleCommand("Count"));
    }
};

// Adds commands that fail: a button that throws (on the same key as ConsoleTrio's), a selector whose
// choices operation is missing and one whose operation returns a number.
class ConsoleFaulty : public ConsoleCounter {
    ENGINE_TYPE_INLINE(ConsoleFaulty, ConsoleCounter)

public:
    int32_t level = 0;
    void Fail_Cmd() { throw std::runtime_error("boom"); }
    int32_t Level() const { return level; }
    void SetLevel(int32_t v) { level = v; }
    float Ratio() const { return 0.5f; }

    static void describe(engine::TypeBuilder<ConsoleFaulty>& t) {
        t.operation("Fail_Cmd", &ConsoleFaulty::Fail_Cmd).attach(ConsoleCommand("Fail", ConsoleKey("P")));
        t.property("Level", &ConsoleFaulty::Level, &ConsoleFaulty::SetLevel)
            .attach(ConsoleCommand("Broken", "Missing"));
        t.property<float>("Ratio", &ConsoleFaulty::Ratio, nullptr).attach(ConsoleCommand("Odd", "Count_Cmd"));
    }
};

} // namespace consoletest
