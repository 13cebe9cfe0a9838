/*
 * Loads small JSON scenes whose button and slider name an operation on another object's component,
 * drives them with click or setValue, and checks what arrived at the target. PageProbe is that
 * target: describe registers its two methods under the names the scene text uses, and each call
 * appends its argument to a vector, so a test sees both the values and the number of calls.
 */
#include <string>
#include <vector>

#include "engine/core/reflection/TypeBuilder.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiSlider.h"
#include "support/CoreFixture.h"

namespace {

// A view with a button handler taking the page to show.
class PageProbe : public engine::Component {
    ENGINE_TYPE_INLINE(PageProbe, engine::Component)

public:
    std::vector<int32_t> shown;
    std::vector<float> volumes;
    void Select(int32_t page) { shown.push_back(page); }
    void SetVolume(float v) { volumes.push_back(v); }

    static void describe(engine::TypeBuilder<PageProbe>& t) {
        t.operation("Select", &PageProbe::Select);
        t.operation("SetVolume", &PageProbe::SetVolume);
    }
};

class UiButtonBoundTest : public coretest::RuntimeTest {
protected:
    UiButtonBoundTest() {
        // The constructor runs before the test body, so staticType() has been called for the types
        // the scene text names before loadScene(0) reads it.
        PageProbe::staticType();
        engine::UiButton::staticType();
        engine::UiSlider::staticType();
    }
};

TEST_F(UiButtonBoundTest, AClickRunsTheOperationsBoundInTheSceneWithTheirArguments) {
    scenes({{"scenes/Shop.json", R"({"objects": [{"name": "UI", "children": [
        {"name": "Shop", "active": false, "components": [{"type": "PageProbe"}]},
        {"name": "Tab", "components": [{"type": "UiButton", "fields": {"onClick": [
            {"object": "UI/Shop", "component": "PageProbe", "operation": "Select", "argument": 2}]}}]}]}]})"}});
    // ASSERT rather than EXPECT: a failed load ends the test here, before the lookups below are
    // dereferenced, and prints the log.
    ASSERT_NE(rt().loadScene(0), nullptr) << ::testing::PrintToString(log.texts());
    auto* button = rt().findObject("Tab")->getComponent<engine::UiButton>();
    // Shop is inactive in the scene, hence the extra true, which the lookup of Tab does without.
    // The click must still reach a component on an inactive object.
    const PageProbe* shop = rt().findObject("Shop", true)->getComponent<PageProbe>();

    button->click();
    EXPECT_EQ(shop->shown, std::vector<int32_t>{2});

    // A button that is not interactable calls nothing.
    button->interactable = false;
    button->click();
    // Still the single 2 of the first click: a second call would have made it {2, 2}.
    EXPECT_EQ(shop->shown, std::vector<int32_t>{2});
}

// A slider hands its new value to a call that names no argument of its own.
TEST_F(UiButtonBoundTest, ASliderHandsItsNewValueToItsBoundCalls) {
    scenes({{"scenes/Options.json", R"({"objects": [{"name": "UI", "children": [
        {"name": "Options", "components": [{"type": "PageProbe"}]},
        {"name": "Volume", "components": [{"type": "UiSlider", "fields": {"onValueChanged": [
            {"object": "UI/Options", "component": "PageProbe", "operation": "SetVolume"}]}}]}]}]})"}});
    ASSERT_NE(rt().loadScene(0), nullptr) << ::testing::PrintToString(log.texts());
    auto* slider = rt().findObject("Volume")->getComponent<engine::UiSlider>();
    const PageProbe* options = rt().findObject("Options")->getComponent<PageProbe>();

    // The first call counts as a change, so 0.25 has to differ from the value the slider starts
    // with.
    slider->setValue(0.25f);
    slider->setValue(0.25f);
    EXPECT_EQ(options->volumes, std::vector<float>{0.25f}) << "raised once, only on a change";
}

} // namespace
