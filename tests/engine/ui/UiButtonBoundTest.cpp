/*
 * Clicks a button from code and checks that the call bound to it in scene JSON reaches another
 * object's component with its argument. The binding names its target by object path, component and
 * operation, and the probe lists each page it receives, so both the value and the number of calls
 * can be checked.
 */
#include <string>
#include <vector>

#include "engine/ui/UiButton.h"
#include "support/CoreFixture.h"

namespace {

// A view with a button handler taking the page to show.
class PageProbe : public engine::Component {
    ENGINE_TYPE(PageProbe, engine::Component)

public:
    std::vector<int32_t> shown;
    void Select(int32_t page) { shown.push_back(page); }

    static void describe(engine::TypeBuilder<PageProbe>& t) { t.operation("Select", &PageProbe::Select); }
};

class UiButtonBoundTest : public coretest::RuntimeTest {
protected:
    UiButtonBoundTest() {
        // Runs before the test body loads the scene, whose JSON refers to both types by name.
        PageProbe::staticType();
        engine::UiButton::staticType();
    }
};

TEST_F(UiButtonBoundTest, AClickRunsTheOperationsBoundInTheSceneWithTheirArguments) {
    scenes({{"scenes/Shop.json", R"({"objects": [{"name": "UI", "children": [
        {"name": "Shop", "active": false, "components": [{"type": "PageProbe"}]},
        {"name": "Tab", "components": [{"type": "UiButton", "fields": {"onClick": [
            {"object": "UI/Shop", "component": "PageProbe", "operation": "Select", "argument": 2}]}}]}]}]})"}});
    ASSERT_NE(rt().loadScene(0), nullptr) << ::testing::PrintToString(log.texts());
    auto* button = rt().findObject("Tab")->getComponent<engine::UiButton>();
    const PageProbe* shop = rt().findObject("Shop", true)->getComponent<PageProbe>();

    button->click();
    EXPECT_EQ(shop->shown, std::vector<int32_t>{2});

    // A button that is not interactable calls nothing.
    button->interactable = false;
    button->click();
    // A second call would have left {2, 2}.
    EXPECT_EQ(shop->shown, std::vector<int32_t>{2});
}

} // namespace
