/*
 * Assembles a ProtoUIManager and its parts in code, drives it through its public calls and checks
 * the result by active objects, label texts, scales and pivots. makeManager builds the tree and
 * stores raw pointers to the parts in the fixture, so a test calls it before touching those
 * members. Time moves on just when a test steps the runtime, which lets the message tests look at
 * chosen moments of an animation. ProtoUIManager::Instance() takes no runtime argument, so the
 * tests keep a single manager alive at a time. The last test leaves the fixture aside and loads
 * the shipped template from the assets.
 */
#include "game/ProtoUI/ProtoUIManager.h"

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/data/Files.h"
#include "engine/core/loop/Runtime.h"
#include "engine/core/objects/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiRect.h"
#include "game/GameTypes.h"
#include "game/ProtoUI/DemoHelper.h"
#include "support/GameRuntime.h"

namespace {

using namespace OstrelProtoUI::Core;

// A manager with every part as a direct child, each on its own object; the parts come first so that the
// manager's creation finds them. The root starts inactive, so settings can be given before creation.
class ProtoUIManagerTest : public ::testing::Test {
protected:
    // Builds the whole tree and returns its manager. A further call overwrites the fixture's part
    // pointers, so after it they refer to the newest tree alone.
    ProtoUIManager& makeManager(bool useCoins = true, bool useProgress = true, bool useConfetti = true) {
        engine::SceneObject* root = rt().createObject("ProtoUI");
        root->setActive(false);
        success = part<ScreenSuccess>(*root, "Success");
        success->levelText = label(success->sceneObject());
        fail = part<ScreenFail>(*root, "Fail");
        fail->reasonText = label(fail->sceneObject());
        slide = part<ScreenTutorialSlide>(*root, "Slide");
        swerve = part<ScreenTutorialSwerve>(*root, "Swerve");
        swipe = part<ScreenTutorialSwipe>(*root, "Swipe");
        coins = part<CoinCounter>(*root, "Coins");
        progress = part<LevelProgress>(*root, "Progress");
        confetti = child(*root, "Confetti");
        // This offset is compared again after the confetti has moved to the camera, to show that
        // the move keeps the local position.
        confetti->transform().setLocalPosition({0.0f, 1.0f, 6.0f});
        particles = confetti->addComponent<engine::ParticleSystem>();
        // Off, so that emission seen later comes from the manager and not from the object becoming
        // active.
        particles->playOnEnable = false;
        engine::SceneObject* line = child(*root, "Message");
        line->addComponent<engine::UiRect>();
        text = line->addComponent<engine::UiText>();
        message = line->addComponent<SimpleMessage>();

        auto* manager = root->addComponent<ProtoUIManager>();
        manager->useCoins = useCoins;
        manager->useProgress = useProgress;
        manager->useConfetti = useConfetti;
        // Yellow at size 50 differs from what ProtoUIFontOptions fills in by itself (white, 64),
        // so a test can tell which options reached the label.
        manager->defaultMessageOptions = ProtoUIFontOptions(engine::Color{1, 1, 0, 1}, 50.0f);
        root->setActive(true);
        return *manager;
    }

    engine::SceneObject* child(engine::SceneObject& parent, const char* name) {
        engine::SceneObject* o = rt().createObject(name);
        o->transform().setParent(&parent.transform());
        return o;
    }
    // The rectangle is added before the part itself, so the part finds it already on its object.
    template <class T> T* part(engine::SceneObject& parent, const char* name) {
        engine::SceneObject* o = child(parent, name);
        o->addComponent<engine::UiRect>();
        return o->addComponent<T>();
    }
    engine::Handle<engine::UiText> label(engine::SceneObject& screen) {
        engine::SceneObject* o = child(screen, "Text");
        o->addComponent<engine::UiRect>();
        return engine::Handle<engine::UiText>(o->addComponent<engine::UiText>());
    }
    // Looks at the object's own active flag, not at its parents', so a hidden screen is told apart
    // from a hidden root.
    static bool shown(const engine::Component* c) { return c->sceneObject().activeSelf(); }
    void frames(int count, double dt = 0.02) {
        for (int i = 0; i < count; ++i) {
            runtime->step(dt);
        }
    }
    engine::Runtime& rt() { return *runtime; }

    std::unique_ptr<engine::Runtime> runtime = testing_support::makeGameRuntime();
    ScreenSuccess* success = nullptr;
    ScreenFail* fail = nullptr;
    ScreenTutorialSlide* slide = nullptr;
    ScreenTutorialSwerve* swerve = nullptr;
    ScreenTutorialSwipe* swipe = nullptr;
    CoinCounter* coins = nullptr;
    LevelProgress* progress = nullptr;
    engine::SceneObject* confetti = nullptr;
    engine::ParticleSystem* particles = nullptr;
    engine::UiText* text = nullptr;
    SimpleMessage* message = nullptr;
};

TEST_F(ProtoUIManagerTest, CreationHidesTheScreensAndShowsCounterAndProgressAsSwitched) {
    struct Case {
        bool useCoins, useProgress;
    };
    for (const Case c : {Case{true, true}, Case{false, true}, Case{true, false}}) {
        // Dropping the old runtime first matters: a plain assignment would build the new one while
        // the old one and its manager were still alive.
        runtime.reset();
        runtime = testing_support::makeGameRuntime();
        ProtoUIManager& manager = makeManager(c.useCoins, c.useProgress);
        // The casts give the five pointers one common type, which the braced list needs to be
        // looped over.
        for (const engine::Component* screen :
             {static_cast<engine::Component*>(success), static_cast<engine::Component*>(fail),
              static_cast<engine::Component*>(slide), static_cast<engine::Component*>(swerve),
              static_cast<engine::Component*>(swipe)}) {
            EXPECT_FALSE(shown(screen)) << screen->sceneObject().name();
        }
        EXPECT_EQ(shown(coins), c.useCoins);
        EXPECT_EQ(shown(progress), c.useProgress);
        EXPECT_EQ(manager.Coins(), coins);
        EXPECT_EQ(manager.Progress(), progress);
    }
}

// FAIL leaves the test at once, so a missing exception is not followed by checks that rest on it.
// The text of the exception is compared in full and must be kept in step with the manager's.
TEST_F(ProtoUIManagerTest, InstanceFindsTheManagerOfTheLoadedScenesOrFails) {
    try {
        ProtoUIManager::Instance();
        FAIL() << "no manager placed";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "You need to place 'ProtoUIManager' prefab into scene");
    }
    ProtoUIManager& manager = makeManager();
    EXPECT_EQ(&ProtoUIManager::Instance(), &manager);

    // The kept one goes with its object; the next call finds the new one.
    rt().destroy(&manager.sceneObject());
    // A frame passes after the destroy request, so the first manager is gone before the second is
    // placed.
    frames(1);
    ProtoUIManager& second = makeManager();
    EXPECT_EQ(&ProtoUIManager::Instance(), &second);
}

TEST_F(ProtoUIManagerTest, LevelCompletedShowsTheLevelAndPlaysConfettiOnlyWhenAsked) {
    for (bool useConfetti : {true, false}) {
        runtime.reset();
        runtime = testing_support::makeGameRuntime();
        engine::SceneObject* camera = rt().createObject("Camera");
        // The confetti is expected to end up under this camera, which is tagged and in place
        // before the manager is created.
        camera->setTag("MainCamera");
        camera->transform().setLocalPosition({0.0f, 5.0f, -10.0f});
        camera->addComponent<engine::Camera>();
        ProtoUIManager& manager = makeManager(true, true, useConfetti);

        // The failed screen comes up first so that the completed screen has something to replace.
        manager.ShowLevelFailedScreen("Out of bombs");
        EXPECT_TRUE(shown(fail));
        EXPECT_EQ(fail->reasonText->text(), "Out of bombs");
        manager.ShowLevelCompletedScreen(7);
        EXPECT_FALSE(shown(fail)) << "one result screen at a time";
        EXPECT_TRUE(shown(success));
        EXPECT_EQ(success->levelText->text(), "Level 7");
        EXPECT_EQ(particles->isEmitting(), useConfetti) << useConfetti;
        if (useConfetti) {
            // The parent changes but the local offset does not: with the camera unturned at (0, 5,
            // -10), the offset (0, 1, 6) puts the confetti at (0, 6, -4) in the world, in front of
            // it whatever the camera does later.
            EXPECT_EQ(confetti->transform().parent(), &camera->transform());
            EXPECT_EQ(confetti->transform().localPosition(), glm::vec3(0.0f, 1.0f, 6.0f));
        } else {
            EXPECT_NE(confetti->transform().parent(), &camera->transform());
        }

        // The two button handlers hide different screens: next closes the completed one, restart
        // the failed one.
        manager.NextButtonHit();
        EXPECT_FALSE(shown(success));
        manager.ShowLevelFailedScreen("again");
        manager.RestartButtonHit();
        EXPECT_FALSE(shown(fail));
    }
}

TEST_F(ProtoUIManagerTest, OneTutorialAtATime) {
    ProtoUIManager& manager = makeManager();
    manager.ShowTutorial(TutorialType::Slide);
    EXPECT_TRUE(shown(slide));
    manager.ShowTutorial(TutorialType::Swipe);
    EXPECT_FALSE(shown(slide));
    EXPECT_TRUE(shown(swipe));
    manager.ShowTutorial(TutorialType::Swerve);
    EXPECT_FALSE(shown(swipe));
    EXPECT_TRUE(shown(swerve));

    try {
        // The cast makes a value outside the three tutorials, as a wrongly wired call could pass.
        // The manager must throw and name the parameter in its message.
        manager.ShowTutorial(static_cast<TutorialType>(3));
        FAIL() << "3 is no tutorial";
    } catch (const std::out_of_range& e) {
        EXPECT_NE(std::string(e.what()).find("'type'"), std::string::npos) << e.what();
    }
    EXPECT_FALSE(shown(swerve)) << "all hidden before the value is looked at";
    // Shown again, because the rejected call has hidden it and HideTutorial would otherwise have
    // nothing to do.
    manager.ShowTutorial(TutorialType::Swerve);
    manager.HideTutorial();
    EXPECT_FALSE(shown(swerve));
}

TEST_F(ProtoUIManagerTest, MessageWithoutDurationStaysUntilHidden) {
    ProtoUIManager& manager = makeManager();
    frames(1);
    EXPECT_FALSE(text->enabled()) << "off before any message";

    manager.ShowMessage("Hello");
    EXPECT_TRUE(text->enabled());
    EXPECT_EQ(text->text(), "Hello");
    // Read before any frame has run, so this is the scale the pop-in starts from.
    EXPECT_FLOAT_EQ(message->transform().localScale().x, 0.3f);
    EXPECT_EQ(text->fontSize, 50.0f) << "the default options";
    EXPECT_EQ(text->getColor(), (engine::Color{1, 1, 0, 1}));
    // Ten seconds at 0.02 s a frame, far longer than the pop-in, so a message with a hidden time
    // limit would show up here.
    frames(500);
    EXPECT_TRUE(text->enabled());
    EXPECT_FLOAT_EQ(message->transform().localScale().x, 1.0f) << "popped in";

    manager.HideMessage();
    // After 0.06 s the label is still on; eight frames after the call, at 0.16 s, it must be off.
    // A longer hide animation would need both counts changed.
    frames(3);
    EXPECT_TRUE(text->enabled()) << "shrinking";
    // Tested for being different from 1 rather than smaller, since the easing first goes above 1.
    EXPECT_NE(message->transform().localScale().x, 1.0f) << "InBack swells a little before it shrinks";
    frames(5);
    EXPECT_FALSE(text->enabled());
}

TEST_F(ProtoUIManagerTest, MessageWithDurationHidesItselfAfterIt) {
    ProtoUIManager& manager = makeManager();
    frames(1);
    // With four arguments the duration comes before the alignment. The options give a size alone,
    // so the colour falls back to white instead of the manager's yellow.
    manager.ShowMessage("Go", 2.0f, 0.5f, ProtoUIFontOptions(80.0f));
    EXPECT_EQ(text->fontSize, 80.0f);
    EXPECT_EQ(text->getColor(), (engine::Color{1, 1, 1, 1}));
    frames(95); // 1.9 s
    EXPECT_TRUE(text->enabled());
    EXPECT_FLOAT_EQ(message->transform().localScale().x, 1.0f) << "not shrinking yet";
    // These ten frames reach 2.1 s and the next ten 2.3 s, so the duration of 2 s counts up to the
    // start of the shrinking, not to its end.
    frames(10);
    EXPECT_LT(message->transform().localScale().x, 1.0f) << "shrinking by 2.1 s";
    frames(10);
    EXPECT_FALSE(text->enabled());
    // ElapsedTime runs down to zero: it holds the time left, as the demo helper test shows right
    // after a call.
    EXPECT_EQ(message->ElapsedTime(), 0.0f) << "idle again";
}

// The pivot's y is one minus the alignment, so 0.2 gives 0.8, while x stays at the middle. The
// float after the text is the alignment here, not a duration, because the font options follow it
// directly.
TEST_F(ProtoUIManagerTest, VerticalAlignmentPlacesThePivot) {
    ProtoUIManager& manager = makeManager();
    // alignment, expected pivot y: 0 hangs the label from its anchor, 1 stands it on it.
    const float cases[][2] = {{0.0f, 1.0f}, {1.0f, 0.0f}, {0.2f, 0.8f}};
    for (const auto& c : cases) {
        manager.ShowMessage("x", c[0], ProtoUIFontOptions(engine::Color{0, 1, 0, 1}));
        EXPECT_EQ(text->rectTransform()->pivot, glm::vec2(0.5f, c[1])) << c[0];
        // Options made from a colour alone carry size 64, not the manager's default of 50.
        EXPECT_EQ(text->fontSize, 64.0f);
    }
}

TEST_F(ProtoUIManagerTest, DemoHelperGoesThroughTheInstance) {
    auto* demo = rt().createObject("Demo")->addComponent<DemoHelper>();
    // The helper looks the manager up when called, so it can be created first and throws until one
    // is placed.
    EXPECT_THROW(demo->ShowSwipeTutorial(), std::logic_error);
    makeManager();
    demo->ShowSwipeTutorial();
    EXPECT_TRUE(shown(swipe));
    demo->ShowMessage2s("Two");
    // No frame has run since the call, so the full two seconds are left.
    EXPECT_FLOAT_EQ(message->ElapsedTime(), 2.0f);
    EXPECT_EQ(text->rectTransform()->pivot, glm::vec2(0.5f, 0.8f));
    demo->ShowMessageAlways("Always");
    // A message without a duration is kept as a countdown too long to run out, not as a special
    // state.
    EXPECT_GT(message->ElapsedTime(), 1e30f);
}

// The shipped template builds, wires its parts and hides its screens.
TEST(ProtoUIManagerTemplate, ShippedTemplateWorks) {
    // The asset path is shared by the whole process, so the old one is kept and put back for the
    // tests that follow.
    const std::filesystem::path previous = engine::Files::appDataPath();
    engine::Files::setAppDataPath(std::filesystem::path(ROLLBOMB_SOURCE_DIR) / "assets");
    {
        // Types are registered before the template is built, as its components are looked up by
        // type.
        game::registerGameTypes();
        auto runtime = testing_support::makeGameRuntime();
        engine::SceneObject* root = runtime->instantiate("ProtoUIManager");
        ASSERT_NE(root, nullptr);
        ProtoUIManager& manager = ProtoUIManager::Instance();
        ASSERT_NE(manager.Coins(), nullptr);
        ASSERT_NE(manager.Progress(), nullptr);
        runtime->step(0.02);
        manager.ShowLevelCompletedScreen(3);
        auto* success = root->getComponentInChildren<ScreenSuccess>();
        ASSERT_NE(success, nullptr);
        EXPECT_EQ(success->levelText->text(), "Level 3");
        // The search passes over inactive objects, so null here means hidden, and a result for the
        // swipe screen further down means shown.
        EXPECT_EQ(root->getComponentInChildren<ScreenFail>(), nullptr) << "hidden";
        // The next button goes through the manager, which raises the event wired to it.
        engine::SceneObject* demo = runtime->createObject("Demo");
        demo->addComponent<DemoHelper>();
        // The wired call names its object, component type and method, and passes no argument.
        manager.onNextLevelEvent.calls.push_back({demo, "DemoHelper", "ShowSwipeTutorial", std::nullopt});
        auto* next = success->sceneObject().getComponentInChildren<engine::UiButton>();
        ASSERT_NE(next, nullptr);
        // One click runs the whole chain: the button calls the manager, which hides the screen and
        // raises the event, and the helper then asks the instance for the swipe tutorial.
        next->click();
        EXPECT_FALSE(success->sceneObject().activeSelf());
        EXPECT_NE(root->getComponentInChildren<ScreenTutorialSwipe>(), nullptr)
            << "the event reached its call";

        manager.Coins()->SetValue(40.0f);
        EXPECT_EQ(manager.Coins()->currencyText->text(), "40");
        manager.Progress()->SetLevel(2);
        EXPECT_EQ(manager.Progress()->levelText->text(), "Level 2");
    }
    // Put back after the inner block has ended, so the runtime is destroyed while the assets' path
    // still holds.
    engine::Files::setAppDataPath(previous);
}

} // namespace
