#include <gtest/gtest.h>

#include "engine/core/objects/SceneObject.h"
#include "engine/core/objects/Transform.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiStackLayout.h"
#include "support/RuntimeWith.h"

namespace {

using engine::SceneObject;
using engine::UiRect;

class UiStackLayoutTest : public ::testing::Test {
protected:
    engine::UiStackLayout& list(engine::StackAxis axis, float spacing, float padding = 0.0f) {
        SceneObject* o = rt.createObject("List");
        o->addComponent<UiRect>();
        auto* layout = o->addComponent<engine::UiStackLayout>();
        layout->axis = axis;
        layout->spacing = spacing;
        layout->padding = padding;
        return *layout;
    }
    UiRect& item(engine::UiStackLayout& layout, glm::vec2 size) {
        SceneObject* o = rt.createObject("Item");
        o->transform().setParent(&layout.transform(), false);
        auto* rect = o->addComponent<UiRect>();
        rect->sizeDelta = size;
        return *rect;
    }

    testing_support::RuntimeWith<> rt;
};

// A row of 100, 50 and 100 wide items 10 apart is 270 wide, centred: left edges at -135, -25 and 35.
// An inactive item takes no place, and a row refreshed after a change moves what follows it.
TEST_F(UiStackLayoutTest, RowCentresItsActiveItemsSideBySide) {
    auto& row = list(engine::StackAxis::Horizontal, 10.0f);
    UiRect& a = item(row, {100, 40});
    UiRect& hidden = item(row, {500, 40});
    UiRect& b = item(row, {50, 80});
    UiRect& c = item(row, {100, 40});
    hidden.sceneObject().setActive(false);
    rt.step();
    EXPECT_FLOAT_EQ(a.anchoredPosition().x, -135.0f);
    EXPECT_FLOAT_EQ(b.anchoredPosition().x, -25.0f);
    EXPECT_FLOAT_EQ(c.anchoredPosition().x, 35.0f);
    EXPECT_EQ(b.pivot, glm::vec2(0.0f, 0.5f));
    EXPECT_EQ(b.anchorMin, glm::vec2(0.5f));
    EXPECT_FLOAT_EQ(b.anchoredPosition().y, 0.0f);

    hidden.sceneObject().setActive(true);
    row.arrange();
    EXPECT_FLOAT_EQ(a.anchoredPosition().x, -390.0f);
    EXPECT_FLOAT_EQ(hidden.anchoredPosition().x, -280.0f);
    EXPECT_FLOAT_EQ(c.anchoredPosition().x, 290.0f);
}

// A column hangs from the top edge: padding first, then each item's height and the spacing.
TEST_F(UiStackLayoutTest, ColumnStacksItemsDownFromTheTop) {
    auto& column = list(engine::StackAxis::Vertical, 20.0f, 30.0f);
    UiRect& a = item(column, {300, 100});
    UiRect& b = item(column, {200, 60});
    column.arrange();
    EXPECT_EQ(a.anchorMin, glm::vec2(0.5f, 1.0f));
    EXPECT_EQ(a.pivot, glm::vec2(0.5f, 1.0f));
    EXPECT_FLOAT_EQ(a.anchoredPosition().y, -30.0f);
    EXPECT_FLOAT_EQ(b.anchoredPosition().y, -150.0f);
    EXPECT_FLOAT_EQ(b.anchoredPosition().x, 0.0f);
}

} // namespace
