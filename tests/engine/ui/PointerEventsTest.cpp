/*
 * Sends presses, moves and releases through the UI and checks which element is hit, which handlers
 * get which events and how buttons react. A point is first raycast to the topmost graphic; from
 * there the press and the drag each go to the nearest object upwards that takes them, so one
 * gesture can serve two objects. The fixture's press, moveTo and release have delivered their
 * events when they return, and taken() hands over the event names recorded since it was last
 * called. The raycast tests skip the events and ask for the hit directly.
 */
#include <stdexcept>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/base/Log.h"
#include "engine/core/loop/Runtime.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiGroup.h"
#include "engine/ui/UiScreenFixture.h"
#include "engine/ui/UiScrollSnap.h"
#include "engine/ui/UiText.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using namespace engine::PointerEvents;
using uitest::PointerProbe;

// A list that scrolls (takes drags only) with a cell in it (takes presses only), a button that takes
// presses only and a knob that takes everything.
class PointerEventsTest : public uitest::UiScreenFixture {
protected:
    // Button and knob lie side by side above the list, which ends at y = 1000. Points such as
    // (1050, 1900) are left uncovered for the presses that must hit nothing.
    PointerEventsTest() {
        screen = canvas("UI");
        list = element(*screen, "List", {0.0f, 0.0f, 1080.0f, 1000.0f});
        probe(*list, BeginDrag | Drag | EndDrag);
        cell = element(*list, "Cell", {100.0f, 100.0f, 300.0f, 300.0f});
        probe(*cell, Down | Up | Click);
        button = element(*screen, "Button", {100.0f, 1200.0f, 400.0f, 200.0f});
        probe(*button, Down | Up | Click);
        knob = element(*screen, "Knob", {600.0f, 1200.0f, 400.0f, 200.0f});
        probe(*knob, Down | Up | Click | BeginDrag | Drag | EndDrag);
    }

    engine::SceneObject* screen = nullptr;
    engine::SceneObject* list = nullptr;
    engine::SceneObject* cell = nullptr;
    engine::SceneObject* button = nullptr;
    engine::SceneObject* knob = nullptr;
};

TEST_F(PointerEventsTest, EventsComeInTheirOrder) {
    // one pointer action per step: press at, move to, or release (at the last place)
    enum Kind { Press, Move, Release };
    struct Step {
        Kind kind;
        glm::vec2 at{0.0f};
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
        std::vector<std::string> expected;
    };
    // A move of 10 units stays under the drag threshold. A move of 30 passes it and brings
    // BeginDrag and the first Drag together, so two moves give two Drags. On release Up comes
    // before EndDrag, and a drag that has begun rules out the Click.
    const Case cases[] = {
        {"a tap clicks", {{Press, {200, 1300}}, {Release}}, {"Button.Down", "Button.Up", "Button.Click"}},
        {"a wiggle under the drag threshold still clicks",
         {{Press, {700, 1300}}, {Move, {710, 1300}}, {Release}},
         {"Knob.Down", "Knob.Up", "Knob.Click"}},
        {"a drag ends without a click",
         {{Press, {700, 1300}}, {Move, {730, 1300}}, {Move, {760, 1300}}, {Release}},
         {"Knob.Down", "Knob.BeginDrag", "Knob.Drag", "Knob.Drag", "Knob.Up", "Knob.EndDrag"}},
        {"released away from the button: no click",
         {{Press, {200, 1300}}, {Move, {200, 1800}}, {Release}},
         {"Button.Down", "Button.Up"}},
        {"moved off and back before the release: a click (nothing here takes a drag)",
         {{Press, {200, 1300}}, {Move, {900, 1800}}, {Move, {210, 1310}}, {Release}},
         {"Button.Down", "Button.Up", "Button.Click"}},
        {"a cell takes the press and its list the drag",
         {{Press, {200, 200}}, {Move, {260, 200}}, {Release}},
         {"Cell.Down", "List.BeginDrag", "List.Drag", "Cell.Up", "List.EndDrag"}},
        {"a press beside every element reaches nobody", {{Press, {1050, 1900}}, {Release}}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const Step& s : c.steps) {
            if (s.kind == Press) {
                press(s.at);
            } else if (s.kind == Move) {
                moveTo(s.at);
            } else {
                release();
            }
        }
        // One more frame lets go of the pointer, so the next case starts fresh, and anything sent
        // late still shows up in the comparison.
        frames();
        EXPECT_EQ(taken(), c.expected);
    }
}

TEST_F(PointerEventsTest, APressAndReleaseWithinOneFrameIsATap) {
    // Fed straight to the input with no frame in between, so a single frame finds both the press
    // and the release and must lose neither.
    input().pointerDown({200.0f, 1300.0f});
    input().pointerUp();
    frames();
    EXPECT_THAT(taken(), ElementsAre("Button.Down", "Button.Up", "Button.Click"));
}

TEST_F(PointerEventsTest, DragEventsCarryThePressPointAndTheMovementSinceTheLastEvent) {
    auto* k = knob->getComponent<PointerProbe>();
    press({700.0f, 1300.0f});
    moveTo({720.0f, 1300.0f});
    EXPECT_EQ(k->last.delta, glm::vec2(20.0f, 0.0f)) << "the first drag moves from the press";
    // The threshold counts only until the drag begins: ten units are now enough for an event. The
    // delta runs from the previous event, 1290 - 1300 = -10, while pressPosition stays where the
    // pointer went down.
    moveTo({720.0f, 1290.0f});
    EXPECT_EQ(k->last.delta, glm::vec2(0.0f, -10.0f));
    EXPECT_EQ(k->last.position, glm::vec2(720.0f, 1290.0f));
    EXPECT_EQ(k->last.pressPosition, glm::vec2(700.0f, 1300.0f));
    frames(3);
    EXPECT_THAT(taken(), ElementsAre("Knob.Down", "Knob.BeginDrag", "Knob.Drag", "Knob.Drag"))
        << "a pointer held still sends no drag";
    release();
}

TEST_F(PointerEventsTest, APressOnTheUiClaimsThePointerUntilTheFrameAfterItsRelease) {
    press({200.0f, 1300.0f});
    EXPECT_TRUE(input().pointerClaimed());
    // Off the button now, but the claim follows the press and not what lies under the pointer.
    moveTo({300.0f, 1000.0f});
    EXPECT_TRUE(input().pointerClaimed());
    release();
    EXPECT_TRUE(input().pointerClaimed()) << "gameplay ignores the release too";
    frames();
    EXPECT_FALSE(input().pointerClaimed());

    // A raycast target that nothing listens to covers the screen all the same.
    element(*screen, "Picture", {0.0f, 1500.0f, 1080.0f, 200.0f});
    press({50.0f, 1600.0f});
    EXPECT_TRUE(input().pointerClaimed());
    release();
    frames();

    press({1050.0f, 1900.0f});
    EXPECT_FALSE(input().pointerClaimed()) << "empty screen belongs to gameplay";
    release();
}

TEST_F(PointerEventsTest, DisabledHandlersAndInactiveObjectsGetNothing) {
    // The cell's handler is off: the press goes on to the nearest one above that takes presses; the
    // list takes only drags, so nobody gets it.
    cell->getComponent<PointerProbe>()->setEnabled(false);
    // The canvas object now takes presses too, so the press climbs from Cell past List and ends at
    // UI. Its mask has no Click, hence just Down and Up.
    probe(*screen, Down | Up);
    press({200.0f, 200.0f});
    release();
    EXPECT_THAT(taken(), ElementsAre("UI.Down", "UI.Up"));

    // Switched off between press and release: no release for it.
    press({200.0f, 1300.0f});
    button->getComponent<PointerProbe>()->setEnabled(false);
    // The graphic is still hit and UI would take an Up, but a release goes to the handler that got
    // the press and is not passed on to another.
    release();
    EXPECT_THAT(taken(), ElementsAre("Button.Down"));

    // Disabling the probe left the graphic in place; deactivating the object removes that as well.
    // With nothing hit there is no place to climb from, so UI gets no event either.
    button->setActive(false);
    press({200.0f, 1300.0f});
    EXPECT_FALSE(input().pointerClaimed()) << "an inactive button is not even hit";
    release();
    EXPECT_THAT(taken(), IsEmpty());
}

TEST_F(PointerEventsTest, AHandlerDestroyedMidPressIsDropped) {
    // The probe destroys its own object from inside the callback. Drag normally follows BeginDrag
    // in the same move, so it has to be held back at once, and Up and EndDrag later on.
    knob->getComponent<PointerProbe>()->react = [this](PointerProbe& p, const std::string& event) {
        if (event == "BeginDrag") {
            rt.destroy(&p.sceneObject());
        }
    };
    press({700.0f, 1300.0f});
    moveTo({760.0f, 1300.0f});
    moveTo({800.0f, 1300.0f});
    release();
    EXPECT_THAT(taken(), ElementsAre("Knob.Down", "Knob.BeginDrag"))
        << "nothing reaches it once its destruction is pending or done";

    // The same with the press handler, gone before the release.
    press({200.0f, 1300.0f});
    rt.destroy(button);
    // Lets the destruction take place before the release, which then has no handler left to go to.
    frames();
    release();
    EXPECT_THAT(taken(), ElementsAre("Button.Down"));
}

TEST_F(PointerEventsTest, AThrowingHandlerIsLoggedAndThePressGoesOn) {
    engine::LogCapture log;
    // The probe records the event before it calls react, so Button.Down is listed although the
    // callback throws. The button also stays the press's handler, or Up and Click would be
    // missing.
    button->getComponent<PointerProbe>()->react = [](PointerProbe&, const std::string& event) {
        if (event == "Down") {
            throw std::runtime_error("boom");
        }
    };
    press({200.0f, 1300.0f});
    release();
    EXPECT_TRUE(log.contains("OnPointerDown: PointerProbe on 'Button' threw: boom"));
    EXPECT_THAT(taken(), ElementsAre("Button.Down", "Button.Up", "Button.Click"));
}

// Which element a point hits, over two screen canvases and a world canvas.
class RaycastTest : public uitest::UiScreenFixture {
protected:
    std::string hitAt(glm::vec2 at) {
        // raycast gives null where no target lies under the point, so that is tested before the
        // name is read; the tests can then compare hits and misses alike as strings.
        engine::UiGraphic* g = ui().raycast(at);
        return g ? g->sceneObject().name() : "";
    }
};

TEST_F(RaycastTest, TheHigherCanvasWinsAndOfEqualOnesTheLaterOne) {
    engine::SceneObject* low = canvas("Low", 0);
    element(*low, "Back", {0.0f, 0.0f, 1080.0f, 1920.0f});
    engine::SceneObject* high = canvas("High", 1);
    element(*high, "Front", {0.0f, 0.0f, 500.0f, 500.0f});
    // Given the highest sort order, so it would win everywhere if world canvases took part.
    engine::SceneObject* world = canvas("World", 5, engine::CanvasSpace::World);
    element(*world, "Label", {0.0f, 0.0f, 1080.0f, 1920.0f});

    EXPECT_EQ(hitAt({100.0f, 100.0f}), "Front");
    EXPECT_EQ(hitAt({700.0f, 100.0f}), "Back") << "beside the top canvas's element";
    // Takes effect in the next raycast, with no frame in between: the order is not fixed when the
    // canvas is made.
    high->getComponent<engine::Canvas>()->sortOrder = -1;
    EXPECT_EQ(hitAt({100.0f, 100.0f}), "Back");
    high->getComponent<engine::Canvas>()->sortOrder = 0;
    EXPECT_EQ(hitAt({100.0f, 100.0f}), "Front") << "a tie goes to the canvas that came later";
    high->setActive(false);
    EXPECT_EQ(hitAt({100.0f, 100.0f}), "Back");
    low->setActive(false);
    EXPECT_EQ(hitAt({100.0f, 100.0f}), "") << "a world canvas takes no pointer";
}

TEST_F(RaycastTest, WithinACanvasTheLastDrawnTargetWins) {
    engine::SceneObject* screen = canvas("UI");
    engine::SceneObject* panel = element(*screen, "Panel", {0.0f, 0.0f, 1000.0f, 1000.0f});
    engine::SceneObject* first = element(*panel, "First", {100.0f, 100.0f, 400.0f, 400.0f});
    engine::SceneObject* second = element(*panel, "Second", {300.0f, 300.0f, 400.0f, 400.0f});
    // Last in order and as large as the panel, but made without a graphic, so it would hide every
    // other element if bare rectangles counted.
    engine::SceneObject* bare = element(*panel, "Bare", {0.0f, 0.0f, 1000.0f, 1000.0f}, false);
    const glm::vec2 overlap{400.0f, 400.0f};

    EXPECT_EQ(hitAt(overlap), "Second") << "a later sibling draws on top; an element without a graphic "
                                           "is no target";
    EXPECT_EQ(hitAt({150.0f, 150.0f}), "First") << "children over their parent";
    EXPECT_EQ(hitAt({900.0f, 900.0f}), "Panel");
    // From here each way of taking a target out is tried in turn: its flag, its component, its
    // object. Every time the hit falls to the next element below.
    second->getComponent<engine::UiImage>()->raycastTarget = false;
    EXPECT_EQ(hitAt(overlap), "First");
    first->getComponent<engine::UiImage>()->setEnabled(false);
    EXPECT_EQ(hitAt(overlap), "Panel");
    // The flag is set again first, so that the inactive object alone accounts for the miss. First
    // is still disabled, which leaves Panel.
    second->getComponent<engine::UiImage>()->raycastTarget = true;
    second->setActive(false);
    EXPECT_EQ(hitAt(overlap), "Panel");
    // A label is a target as an image is.
    bare->addComponent<engine::UiText>();
    EXPECT_EQ(hitAt(overlap), "Bare");
    EXPECT_EQ(hitAt({1050.0f, 1050.0f}), "");
}

TEST_F(RaycastTest, GroupsThatLetPressesThroughAndListViewportsCutTheRaycast) {
    engine::SceneObject* screen = canvas("UI");
    element(*screen, "Back", {0.0f, 0.0f, 1080.0f, 1920.0f});
    engine::SceneObject* overlay = element(*screen, "Overlay", {0.0f, 0.0f, 1080.0f, 1920.0f});
    element(*overlay, "Hint", {0.0f, 0.0f, 500.0f, 500.0f});
    auto* group = overlay->addComponent<engine::UiGroup>();
    EXPECT_EQ(hitAt({100.0f, 100.0f}), "Hint");
    group->blocksInput = false;
    EXPECT_EQ(hitAt({100.0f, 100.0f}), "Back") << "the whole subtree lets the press through";
    group->setEnabled(false);
    EXPECT_EQ(hitAt({100.0f, 100.0f}), "Hint") << "a disabled group changes nothing";
    // Out of the way for the part below: with its group disabled, Overlay covers the whole screen
    // again and would be hit in place of Back.
    overlay->setActive(false);

    // A page laid out beside the viewport is clipped away: the press lands on what lies under it.
    engine::SceneObject* viewport = element(*screen, "Viewport", {0.0f, 1000.0f, 500.0f, 500.0f}, false);
    viewport->addComponent<engine::UiScrollSnap>();
    // Placed relative to the viewport, so it covers x from 500 to 1000 on the screen while the
    // viewport ends at 500. The point (700, 1200) is on the page but outside the clip.
    element(*viewport, "Page", {500.0f, 0.0f, 500.0f, 500.0f});
    EXPECT_EQ(hitAt({700.0f, 1200.0f}), "Back");
    viewport->getComponent<engine::UiScrollSnap>()->setEnabled(false);
    EXPECT_EQ(hitAt({700.0f, 1200.0f}), "Page");
}

// A button on a panel without a graphic, so a group can be put above the button without adding a
// target. The clicks are counted through the button's signal.
class UiButtonTest : public uitest::UiScreenFixture {
protected:
    UiButtonTest() {
        screen = canvas("UI");
        panel = element(*screen, "Panel", {0.0f, 0.0f, 1080.0f, 1920.0f}, false);
        engine::SceneObject* o = element(*panel, "Button", {100.0f, 100.0f, 400.0f, 200.0f});
        button = o->addComponent<engine::UiButton>();
        connection = button->clicked.connect([this] { ++clicks; });
    }
    void tap() {
        press({200.0f, 200.0f});
        release();
    }

    engine::SceneObject* screen = nullptr;
    engine::SceneObject* panel = nullptr;
    engine::UiButton* button = nullptr;
    int clicks = 0;
    // Declared after clicks and so destroyed before it, as the connected lambda writes to that
    // counter.
    engine::Connection connection;
};

TEST_F(UiButtonTest, ATapClicksOnceAndThePressShowsInTheTint) {
    press({200.0f, 200.0f});
    EXPECT_TRUE(button->pressed());
    EXPECT_EQ(button->tint(), button->pressedColor);
    EXPECT_EQ(clicks, 0) << "a click is the release";
    release();
    EXPECT_FALSE(button->pressed());
    EXPECT_EQ(button->tint(), button->normalColor);
    EXPECT_EQ(clicks, 1);
    frames(3);
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiButtonTest, ANonInteractableButtonOrGroupIgnoresThePointer) {
    button->interactable = false;
    tap();
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(button->tint(), button->disabledColor);

    // The button itself is allowed again, so the group above it is now the only thing that holds
    // it back.
    button->interactable = true;
    auto* group = panel->addComponent<engine::UiGroup>();
    group->interactable = false;
    tap();
    button->click();
    EXPECT_EQ(clicks, 0) << "neither the pointer nor a scripted click";
    EXPECT_EQ(button->tint(), button->disabledColor);
    // Readable here because tap() ends with the release, and the claim lasts until the next frame.
    EXPECT_TRUE(input().pointerClaimed()) << "it still covers the screen";

    group->interactable = true;
    tap();
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiButtonTest, AButtonHiddenMidPressComesBackUnpressed) {
    press({200.0f, 200.0f});
    // Hiding must clear the pressed state by itself, since the release comes while the button is
    // inactive and can't do it.
    button->sceneObject().setActive(false);
    release();
    button->sceneObject().setActive(true);
    EXPECT_FALSE(button->pressed());
    EXPECT_EQ(clicks, 0);
}

} // namespace
