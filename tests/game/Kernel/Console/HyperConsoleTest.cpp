/*
 * Tests the console as a whole: the scan for marked members, commands run by key or by caption,
 * the refresh of captions and the widgets built on the first opening. A test places its probe
 * components, makes the console and runs one frame, because that frame does the scan; only then
 * does it press keys or call Show(). The basic fixture works without any UI, and a derived one
 * further down adds the canvas, the activation button and the widget templates. Results are read
 * from the probes' counters, the caption callbacks and a shared log capture.
 */
#include "game/Kernel/Console/HyperConsole.h"

#include <cmath>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/base/Log.h"
#include "engine/core/data/Files.h"
#include "engine/core/loop/Runtime.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiText.h"
#include "game/GameTypes.h"
#include "game/Kernel/Console/ConsoleSelector.h"
#include "game/Kernel/Console/ConsoleSlider.h"
#include "game/Kernel/Console/MethodInfoCache.h"
#include "game/Kernel/Console/PropertyInfoCache.h"
#include "support/ConsoleProbes.h"
#include "support/GameRuntime.h"

namespace {

using consoletest::ConsoleCounter;
using consoletest::ConsoleFaulty;
using consoletest::ConsoleTrio;
using engine::Value;
using Kernel::ConsoleInputType;
using Kernel::HyperConsole;

// A runtime with a console whose Container is a child of its object; components of the test go on their
// own objects, created before the first frame so the scan sees them.
class HyperConsoleTest : public ::testing::Test {
protected:
    // Enabled is set before the first frame, the one that scans. The container starts out active
    // here, so the tests can see the console close it.
    HyperConsole* makeConsole(bool enabled) {
        engine::SceneObject* object = rt().createObject("Console");
        engine::SceneObject* container = rt().createObject("Container");
        container->transform().setParent(&object->transform());
        auto* console = object->addComponent<HyperConsole>();
        console->Enabled = enabled;
        console->Container = container;
        return console;
    }
    // The object name is worth choosing, because it appears in the log when a command throws, as
    // in "ConsoleFaulty on 'Faulty'".
    template <class T> T* put(const char* name) { return rt().createObject(name)->addComponent<T>(); }

    // A frame lasts 0.02 s, so 50 frames make one second.
    void frame(int count = 1) {
        for (int i = 0; i < count; ++i) {
            runtime->step(0.02);
        }
    }
    // Down in one frame, up in the next.
    void press(const char* key) {
        // One press costs two frames, which counts wherever a test adds up the caption refreshes.
        input().keyDown(key);
        frame();
        input().keyUp(key);
        frame();
    }
    engine::Runtime& rt() { return *runtime; }
    engine::Input& input() { return engine::Input::of(rt()); }

    // Declared before the runtime, so it is created first and destroyed last and is there for
    // messages from the runtime's start and end.
    engine::LogCapture log;
    std::unique_ptr<engine::Runtime> runtime = testing_support::makeGameRuntime();
};

// Captions in listing order, duplicates included.
std::vector<std::string> names(const HyperConsole& console) {
    std::vector<std::string> out;
    for (const auto& listing : console.ListCommands()) {
        out.push_back(listing.Name);
    }
    return out;
}

TEST_F(HyperConsoleTest, ScanListsButtonMethodsThenValuePropertiesPerComponent) {
    auto* trio = put<ConsoleTrio>("A");
    auto* faulty = put<ConsoleFaulty>("B");
    put<ConsoleTrio>("Hidden")->sceneObject().setActive(false);
    HyperConsole* console = makeConsole(true);
    frame();

    // Per component in the engine's order; base type members first; decoys (a property in the button
    // form, a method in the slider form, a marked stored field) and inactive objects left out.
    struct Expected {
        const char* name;
        std::optional<std::string> key;
        ConsoleInputType type;
    };
    const Expected expected[] = {
        {"Press", "P", ConsoleInputType::Button},
        {"Speed", std::nullopt, ConsoleInputType::Slider},
        {"Quality", std::nullopt, ConsoleInputType::Selector},
        {"Count", std::nullopt, ConsoleInputType::Button},
        {"Fail", "P", ConsoleInputType::Button},
        {"Broken", std::nullopt, ConsoleInputType::Selector},
        {"Odd", std::nullopt, ConsoleInputType::Selector},
    };
    const auto listed = console->ListCommands();
    // Stops the test on a mismatch, since the loop below indexes the expected table with the
    // listed count.
    ASSERT_EQ(listed.size(), std::size(expected)) << ::testing::PrintToString(names(*console));
    for (size_t i = 0; i < listed.size(); ++i) {
        EXPECT_EQ(listed[i].Name, expected[i].name) << i;
        EXPECT_EQ(listed[i].Key, expected[i].key) << i;
        EXPECT_EQ(listed[i].Type, expected[i].type) << i;
    }
    const auto& commands = console->Commands();
    // A button entry is backed by a method and a slider entry by a property, which decides what
    // reading its value does.
    EXPECT_NE(dynamic_cast<Kernel::MethodInfoCache*>(commands[0].get()), nullptr);
    EXPECT_NE(dynamic_cast<Kernel::PropertyInfoCache*>(commands[1].get()), nullptr);
    // Entries 0 to 2 belong to the trio and 3 to 6 to the faulty probe; 3 + 4 gives the seven in
    // the log line.
    EXPECT_EQ(commands[0]->Owner.get(), trio);
    EXPECT_EQ(commands[3]->Owner.get(), faulty);
    EXPECT_TRUE(log.contains("Console: 7 commands"));
}

TEST_F(HyperConsoleTest, KeyRunsItsCommandBeforeTheFirstOpeningAndWhileOpenOrClosed) {
    auto* faulty = put<ConsoleFaulty>("Faulty"); // its "Fail" on P comes first and throws
    auto* trio = put<ConsoleTrio>("Trio");
    HyperConsole* console = makeConsole(true);
    frame();

    // Two commands share this key. The first one throws, which is caught and logged, and the
    // second still runs.
    press("P");
    EXPECT_EQ(trio->presses, 1) << "never opened";
    EXPECT_TRUE(log.contains("Console: 'Fail': ConsoleFaulty on 'Faulty' threw: boom"));
    // Show() is a toggle: this call opens the console and the next one closes it.
    console->Show();
    press("P");
    EXPECT_EQ(trio->presses, 2) << "open";
    console->Show();
    press("P");
    EXPECT_EQ(trio->presses, 3) << "closed";

    input().keyDown("P");
    // The key stays down for three frames, but only the change from up to down counts, so presses
    // goes from 3 to 4 and not to 6.
    frame(3);
    EXPECT_EQ(trio->presses, 4) << "a held key runs once";
    input().keyUp("P");
    // No command has this key, so nothing may run.
    press("Q");
    EXPECT_EQ(trio->presses, 4);
    EXPECT_EQ(faulty->count, 0) << "a command without a key only runs when asked";
}

TEST_F(HyperConsoleTest, ShowTogglesTheContainerWhileTheConsoleIsActive) {
    HyperConsole* console = makeConsole(true);
    engine::SceneObject* container = console->Container.get();
    frame();
    EXPECT_FALSE(container->activeSelf()) << "closed before the first frame";

    // The activation button reaches Show through the table.
    const engine::OperationInfo* show = HyperConsole::staticType().findOperation("Show");
    ASSERT_NE(show, nullptr);
    // Starting from closed, three calls give open, closed, open; the last one leaves the console
    // open for the check below.
    for (bool open : {true, false, true}) {
        show->invoke(*console);
        EXPECT_EQ(console->Visible(), open);
        EXPECT_EQ(container->activeSelf(), open);
    }

    engine::SceneObject* parent = rt().createObject("Parent");
    // Switching the parent off makes the console inactive in the hierarchy while its own flag
    // stays on. If Show() looked only at that flag, the next call would close the open console.
    console->sceneObject().transform().setParent(&parent->transform());
    parent->setActive(false);
    console->Show();
    EXPECT_TRUE(console->Visible()) << "inactive in the hierarchy: no effect";
    EXPECT_TRUE(container->activeSelf());
}

TEST_F(HyperConsoleTest, DisabledConsoleScansNothingAndIgnoresKeysAndShow) {
    auto* trio = put<ConsoleTrio>("Trio");
    HyperConsole* console = makeConsole(false);
    engine::SceneObject* container = console->Container.get();
    frame();
    EXPECT_TRUE(console->Commands().empty());
    EXPECT_FALSE(container->activeSelf()) << "the container starts closed all the same";

    press("P");
    console->Show();
    EXPECT_EQ(trio->presses, 0);
    EXPECT_FALSE(console->Visible());
    EXPECT_FALSE(container->activeSelf());
    // With no scan there are no commands, so even a correct caption finds nothing.
    EXPECT_FALSE(console->RunCommand("Press"));

    // Switching it on later does not scan either: the scan belongs to the first frame.
    console->Enabled = true;
    press("P");
    EXPECT_TRUE(console->Commands().empty());
    EXPECT_EQ(trio->presses, 0);
}

TEST_F(HyperConsoleTest, ComponentsCreatedAfterTheScanAreNotFound) {
    put<ConsoleCounter>("Early");
    HyperConsole* console = makeConsole(true);
    frame();
    auto* late = put<ConsoleTrio>("Late");
    // A further frame, to show that the scan is not repeated once the late component exists.
    frame();
    press("P");
    // The key press above found no "Press" either, as the list still holds only what was there in
    // the first frame.
    EXPECT_EQ(names(*console), std::vector<std::string>{"Count"});
    EXPECT_EQ(late->presses, 0);
    EXPECT_FALSE(console->RunCommand("Press"));
}

// Mended: the console keeps weak handles, so the commands of a level whose scene is gone are skipped.
TEST_F(HyperConsoleTest, CommandsOfADestroyedComponentAreSkipped) {
    auto* trio = put<ConsoleTrio>("Level");
    // Shares the trio's object, so destroying that one object takes away commands 0 to 3 together,
    // while the Count of "Boot" at index 4 stays.
    trio->sceneObject().addComponent<ConsoleCounter>();
    auto* boot = put<ConsoleCounter>("Boot");
    HyperConsole* console = makeConsole(true);
    frame();
    ASSERT_EQ(names(*console), (std::vector<std::string>{"Press", "Speed", "Quality", "Count", "Count"}));
    console->Show();
    std::vector<std::string> captions;
    // Index 3 is the Count on the object about to be destroyed, not the one on "Boot".
    console->MapLabel(*console->Commands()[3],
                      [&captions](const std::string& text) { captions.push_back(text); });
    frame();
    rt().destroy(&trio->sceneObject());
    frame(); // pending for this frame, gone at its end
    // The first frame runs Count and writes "1". In the frame after destroy() the owner already
    // counts as gone, so the value is empty and its text is "null".
    EXPECT_EQ(captions, (std::vector<std::string>{"1", "null"}));

    press("P");
    EXPECT_TRUE(log.contains("Console: 'Press' not run: its component no longer exists"));
    EXPECT_FALSE(console->RunCommand("Press"));
    Kernel::CommandInfoCache& speed = *console->Commands()[1];
    // Reading from a lost owner gives an empty Value, and writing to it is dropped with a log
    // line; neither throws.
    EXPECT_EQ(speed.GetValue(), Value());
    speed.SetValue(Value(0.5f));
    EXPECT_TRUE(log.contains("Console: 'Speed' not set: its component no longer exists"));
    EXPECT_EQ(static_cast<Kernel::PropertyInfoCache&>(*console->Commands()[2]).GetSelectorValues(), nullptr);

    // Two commands carry this caption. The first has lost its owner, so the search goes on to the
    // second instead of failing.
    EXPECT_TRUE(console->RunCommand("Count")) << "the first live command of that name";
    EXPECT_EQ(boot->count, 1);
    // The run on "Boot" does not reach this caption, which is tied to the lost command and not to
    // the name.
    EXPECT_EQ(captions.back(), "null");
}

TEST_F(HyperConsoleTest, RunCommandRunsAButtonByItsCaption) {
    auto* trio = put<ConsoleTrio>("Trio");
    put<ConsoleFaulty>("Faulty");
    HyperConsole* console = makeConsole(true);
    frame();

    EXPECT_TRUE(console->RunCommand("Press"));
    EXPECT_EQ(trio->presses, 1);
    struct Case {
        const char* name;
        const char* logged;
    };
    const Case refused[] = {
        {"Nothing", "Console: no command named 'Nothing'"},
        {"Speed", "Console: 'Speed' is not a button; set its value instead"},
        {"Fail", "Console: 'Fail': ConsoleFaulty on 'Faulty' threw: boom"},
    };
    // Three reasons for false: an unknown caption, a command that is not a button, and a button
    // whose method throws. The exception ends up in the log and does not reach the caller.
    for (const Case& c : refused) {
        EXPECT_FALSE(console->RunCommand(c.name)) << c.name;
        EXPECT_TRUE(log.contains(c.logged)) << c.name;
    }
    // The refused calls left no trace: the press count is that of the one good call and Speed
    // keeps its value.
    EXPECT_EQ(trio->presses, 1);
    EXPECT_EQ(trio->speed, 1.0f);
}

TEST_F(HyperConsoleTest, CaptionsRefreshEveryFrameFromTheFirstOpening) {
    auto* counter = put<ConsoleCounter>("Counter");
    HyperConsole* console = makeConsole(true);
    frame();
    std::vector<std::string> captions;
    // The callback stands in for a widget's text, so the refresh can be followed without any UI.
    console->MapLabel(*console->Commands()[0],
                      [&captions](const std::string& text) { captions.push_back(text); });
    frame(2);
    EXPECT_TRUE(captions.empty()) << "not opened yet";
    // The method is not run before the first opening either; since reading the value runs it, a
    // hidden refresh would show up here.
    EXPECT_EQ(counter->count, 0);

    console->Show();
    frame(2);
    console->Show();
    frame();
    // Two frames while open and one after closing make three refreshes, and each one runs Count,
    // hence 1, 2, 3.
    EXPECT_EQ(captions, (std::vector<std::string>{"1", "2", "3"})) << "open, then closed";

    // Only commands of this console can be mapped.
    ConsoleTrio stranger;
    // Built by hand on a probe the console has not scanned, so the entry is valid in itself but
    // not in the console's list.
    Kernel::CommandInfoCache foreign(
        *stranger.typeInfo().findOperation("Press_Cmd")->attribute<Kernel::ConsoleCommand>(), stranger);
    console->MapLabel(foreign, [](const std::string&) { FAIL() << "never written"; });
    EXPECT_TRUE(log.contains("Console: 'Press' is not a command of this console"));
    frame();
    // The rejected mapping does no harm to the accepted one, which gets its fourth refresh in this
    // frame.
    EXPECT_EQ(captions.size(), 4u);
}

TEST_F(HyperConsoleTest, AFailingCaptionIsLoggedAndTheFrameGoesOn) {
    put<ConsoleCounter>("Counter");
    auto* trio = put<ConsoleTrio>("Trio");
    HyperConsole* console = makeConsole(true);
    frame();
    console->Show();
    // Returns a reference and so has no way to say "not found"; the exception fails the test
    // instead.
    auto command = [console](const std::string& name) -> Kernel::CommandInfoCache& {
        for (const auto& c : console->Commands()) {
            if (c->Name == name) {
                return *c;
            }
        }
        throw std::runtime_error("no command " + name);
    };
    std::vector<std::string> captions;
    console->MapLabel(command("Count"), [](const std::string&) { throw 42; }); // not even a std::exception
    // Mapped after the throwing caption, so it gets its text only if the refresh carries on past
    // the failure.
    console->MapLabel(command("Speed"), [&captions](const std::string& text) { captions.push_back(text); });

    press("P");
    EXPECT_EQ(captions.size(), 2u) << "the caption after the failing one, in both frames";
    EXPECT_EQ(trio->presses, 1) << "the shortcuts of that frame still run";
    // A thrown int has no message to show, so the log uses a fixed text; the probe's own exception
    // elsewhere gives "boom".
    EXPECT_TRUE(
        log.contains("Console: caption of 'Count': ConsoleCounter on 'Counter' threw: unknown error"));
}

} // namespace

namespace {

// A console laid out as the boot scene has it: a canvas holding the container and the activation button,
// and the shipped widget templates.
class HyperConsoleWidgetsTest : public HyperConsoleTest {
protected:
    // The app data path is shared by the whole process. The old one is saved before it is pointed
    // at the source tree's assets, and the destructor puts it back, since otherwise later tests
    // would inherit the change.
    HyperConsoleWidgetsTest() : assets(engine::Files::appDataPath()) {
        engine::Files::setAppDataPath(std::filesystem::path(ROLLBOMB_SOURCE_DIR) / "assets");
        game::registerGameTypes();
    }
    ~HyperConsoleWidgetsTest() override { engine::Files::setAppDataPath(assets); }

    HyperConsole* makeConsoleWithUi(bool enabled) {
        HyperConsole* console = makeConsole(enabled);
        engine::SceneObject* canvas = rt().createObject("ConsoleCanvas");
        canvas->addComponent<engine::UiRect>();
        console->ConsoleCanvas = canvas->addComponent<engine::Canvas>();
        console->Container->addComponent<engine::UiRect>();
        // Moves the container from the console's object, where makeConsole() put it, to the
        // canvas, beside the activation button.
        console->Container->transform().setParent(&canvas->transform());
        engine::SceneObject* button = rt().createObject("ActivateButton");
        button->transform().setParent(&canvas->transform());
        button->addComponent<engine::UiRect>();
        auto* view = button->addComponent<engine::UiImage>();
        // Starts fully opaque and in a distinct colour, so a test can see that hiding it changes
        // only the alpha.
        view->setColor({0.2f, 0.4f, 0.6f, 1.0f});
        console->ActivateButtonView = view;
        // The templates are given by name alone.
        console->ConsoleButton.name = "ConsoleButton";
        console->ConsoleSlider.name = "ConsoleSlider";
        console->ConsoleSelector.name = "ConsoleSelector";
        // The alpha goes to 0 on creation; the view was made after the console, so do it as a scene would.
        console->OnCreate();
        return console;
    }
    // Widgets are children of the container in command order, so the index is the same as in
    // Commands(). It must be below the child count.
    engine::SceneObject& widget(const HyperConsole& console, size_t i) {
        return console.Container->transform().child(i)->sceneObject();
    }
    std::string captionOf(const HyperConsole& console, size_t i) {
        return widget(console, i).getComponentInChildren<engine::UiText>(true)->text();
    }

    // Holds the path from before the redirect, for the destructor, and not the asset folder in
    // use.
    std::filesystem::path assets;
};

TEST_F(HyperConsoleWidgetsTest, FirstOpeningBuildsOneWidgetPerCommandAndLaterOnesNone) {
    auto* trio = put<ConsoleTrio>("Trio");
    put<ConsoleCounter>("Counter");
    HyperConsole* console = makeConsoleWithUi(true);
    frame();
    EXPECT_EQ(console->Container->transform().childCount(), 0u) << "nothing before the first opening";

    console->Show();
    // Three commands of the trio plus one of the counter. A wrong count ends the test here, before
    // the child lookups below.
    ASSERT_EQ(console->Container->transform().childCount(), 4u);
    EXPECT_TRUE(console->Inited());
    EXPECT_EQ(captionOf(*console, 0), "Press");
    EXPECT_NE(widget(*console, 1).getComponent<Kernel::ConsoleSlider>(), nullptr);
    EXPECT_NE(widget(*console, 2).getComponent<Kernel::ConsoleSelector>(), nullptr);
    EXPECT_EQ(captionOf(*console, 3), "Count");

    // Stacked downwards from the container's top.
    for (size_t i = 1; i < 4; ++i) {
        // A smaller y is further down, so each widget must lie below the one before it.
        EXPECT_LT(widget(*console, i).getComponent<engine::UiRect>()->anchoredPosition().y,
                  widget(*console, i - 1).getComponent<engine::UiRect>()->anchoredPosition().y)
            << i;
    }

    // The click ends up at the same method that the key shortcut and RunCommand() use.
    widget(*console, 0).getComponent<engine::UiButton>()->click();
    EXPECT_EQ(trio->presses, 1) << "a button runs its command";

    // The first of these calls closes the console and the second opens it again.
    console->Show();
    console->Show();
    EXPECT_TRUE(console->Visible());
    EXPECT_EQ(console->Container->transform().childCount(), 4u) << "the third opening builds nothing";
}

TEST_F(HyperConsoleWidgetsTest, AResultCaptionIsRefreshedEveryFrameOpenOrClosed) {
    auto* counter = put<ConsoleCounter>("Counter");
    HyperConsole* console = makeConsoleWithUi(true);
    frame();
    console->Show();
    // Show() builds the widget but does not refresh it; the text changes in the next frame.
    EXPECT_EQ(captionOf(*console, 0), "Count") << "the name until the first refresh";
    frame();
    EXPECT_EQ(captionOf(*console, 0), "1");
    console->Show();
    frame(2);
    EXPECT_EQ(captionOf(*console, 0), "3");
    // Equal to the three frames since the opening, so building the widget did not run the method
    // on its own.
    EXPECT_EQ(counter->count, 3);
}

TEST_F(HyperConsoleWidgetsTest, SliderWritesThePropertyAndShowsWhatItHolds) {
    auto* trio = put<ConsoleTrio>("Trio");
    HyperConsole* console = makeConsoleWithUi(true);
    frame();
    console->Show();
    auto* slider = widget(*console, 1).getComponent<Kernel::ConsoleSlider>();
    ASSERT_NE(slider, nullptr);
    EXPECT_EQ(slider->Name->text(), "Speed");
    EXPECT_EQ(slider->Value->text(), "1.00");
    // The handle takes over the property's current value, 1.0, which is also the upper end of the
    // range.
    EXPECT_EQ(slider->Slider->value(), 1.0f);
    EXPECT_EQ(slider->Slider->maxValue(), 1.0f);

    // Moves the inner slider itself; the change has to travel through the widget to the property
    // and back into the text.
    slider->Slider->setValue(0.5f);
    EXPECT_EQ(trio->speed, 0.5f);
    EXPECT_EQ(slider->Value->text(), "0.50");
}

TEST_F(HyperConsoleWidgetsTest, SelectorAppliesTheChosenValue) {
    auto* trio = put<ConsoleTrio>("Trio");
    // Set before the console opens, because the widget takes its starting index from the property
    // when it is built.
    trio->quality = 2;
    HyperConsole* console = makeConsoleWithUi(true);
    frame();
    console->Show();
    auto* selector = widget(*console, 2).getComponent<Kernel::ConsoleSelector>();
    ASSERT_NE(selector, nullptr);
    EXPECT_EQ(selector->actionText->text(), "Quality - High") << "starts at the property's index";
    frame(); // the clone wires its buttons before its first frame
    // From index 2 the first step wraps round to 0 and the second reaches 1, which the action
    // button then writes.
    selector->rightButton->click();
    EXPECT_EQ(trio->quality, 2) << "stepping alone applies nothing";
    selector->rightButton->click();
    selector->actionButton->click();
    EXPECT_EQ(trio->quality, 1);
}

TEST_F(HyperConsoleWidgetsTest, ActivationButtonShowsWhileOpenAndTurnsOnOpening) {
    HyperConsole* console = makeConsoleWithUi(true);
    engine::UiImage* view = console->ActivateButtonView.get();
    EXPECT_EQ(view->getColor(), (engine::Color{0.2f, 0.4f, 0.6f, 0.0f})) << "invisible, colour kept";
    frame();
    EXPECT_TRUE(console->ConsoleCanvas->sceneObject().activeSelf());

    // Tilted beforehand, so that the reset to upright on opening can be seen; an untouched button
    // would pass either way.
    view->transform().setLocalEulerAngles({0.0f, 0.0f, 40.0f});
    console->Show();
    EXPECT_EQ(view->alpha(), 1.0f);
    // glm takes w first, so this is the identity rotation.
    EXPECT_EQ(view->transform().localRotation(), glm::quat(1.0f, 0.0f, 0.0f, 0.0f)) << "from upright";
    // 50 frames of 0.02 s are 1 s, half of the turn. The test asks only that the button has moved,
    // which leaves the course of the turn open.
    frame(50);
    const float halfway = view->transform().localEulerAngles().z;
    EXPECT_NE(halfway, 0.0f);
    // 50 + 60 frames make 2.2 s, so the turn is over and the final angle can be checked.
    frame(60); // past 2 s
    const glm::quat turned = glm::angleAxis(glm::radians(-180.0f), glm::vec3(0.0f, 0.0f, 1.0f));
    // A quaternion and its negative describe the same rotation, so the absolute dot product is
    // compared: it is 1 when both orientations agree, whichever sign the turn ended with.
    EXPECT_NEAR(std::abs(glm::dot(view->transform().localRotation(), turned)), 1.0f, 1e-5f);

    console->Show();
    EXPECT_EQ(view->alpha(), 0.0f);
}

TEST_F(HyperConsoleWidgetsTest, DisabledConsoleKeepsItsCanvasOffAndBuildsNothing) {
    put<ConsoleTrio>("Trio");
    HyperConsole* console = makeConsoleWithUi(false);
    frame();
    EXPECT_FALSE(console->ConsoleCanvas->sceneObject().activeSelf());
    // Show() must leave everything as it was: the canvas stays off, the button keeps its alpha of
    // 0 and the trio's commands get no widgets.
    console->Show();
    EXPECT_FALSE(console->ConsoleCanvas->sceneObject().activeSelf());
    EXPECT_EQ(console->ActivateButtonView->alpha(), 0.0f);
    EXPECT_EQ(console->Container->transform().childCount(), 0u);
}

} // namespace
