/*
 * Checks the shop's tabs, cells, tab button and closing over the booted game. SetUp writes small
 * page, cell and mark templates, which the tabs refer to by name. A typical test adds items of a
 * type number of its own, builds a tab for that type and populates it, so the items have to be
 * listed before the tab is filled. A frame then lets the new cells refresh before their images are
 * read. Selection lives partly in the cells and partly in the item models, which tabs of the same
 * type share.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ViewsGame.h"
#include "engine/core/reflection/TypeBuilder.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiScrollSnap.h"
#include "game/Views/Shop/ShopItemView.h"
#include "game/Views/Shop/ShopTabViewBase.h"
#include "game/Views/Shop/ShopView.h"
#include "game/Views/Shop/TabView.h"

namespace {

using engine::HapticPattern;
using Models::ItemModel;
using Views::Shop::ShopItemView;

// A tab that opens the building blocks, as a game's own tab would.
class ProbeTab : public Views::Shop::ShopTabViewBase {
    ENGINE_TYPE_INLINE(ProbeTab, Views::Shop::ShopTabViewBase)

public:
    using ShopTabViewBase::ClearItems;
    using ShopTabViewBase::PopulateItems;
    using ShopTabViewBase::Refresh;
    using ShopTabViewBase::ScrollToItem;
    using ShopTabViewBase::SelectFindViewByModel;

    // Registers nothing, since the probe adds no fields of its own; it only makes the base's
    // building blocks callable from a test.
    static void describe(engine::TypeBuilder<ProbeTab>&) {}
};

class ShopScreens : public ViewsGame {
protected:
    void SetUp() override {
        ViewsGame::SetUp();
        // A bare rectangle is enough for pages and marks, because the tests only count them and
        // their children.
        writeTemplate("TestShopPage", R"({"object": {"name": "Page", "components": [{"type": "UiRect"}]}})");
        writeTemplate("TestShopMark", R"({"object": {"name": "Mark", "components": [{"type": "UiRect"}]}})");
        // The image fields refer to the child objects by name, so a child and its reference must
        // be renamed together. LockedColor is a dark grey, clearly different from the white an
        // untinted thumbnail has.
        writeTemplate("TestShopCell", R"({"object": {"name": "Cell",
            "components": [{"type": "UiRect"}, {"type": "ShopItemView", "fields": {
                "HiddenImage": {"object": "Hidden"}, "LockedImage": {"object": "Locked"},
                "SelectedImage": {"object": "Selected"}, "ThumbImage": {"object": "Thumb"},
                "LockedColor": [0.25, 0.25, 0.25, 1]}}],
            "children": [
                {"name": "Thumb", "components": [{"type": "UiRect"}, {"type": "UiImage"}]},
                {"name": "Hidden", "components": [{"type": "UiRect"}, {"type": "UiImage"}]},
                {"name": "Locked", "components": [{"type": "UiRect"}, {"type": "UiImage"}]},
                {"name": "Selected", "components": [{"type": "UiRect"}, {"type": "UiImage"}]}]}})");
        bootToStartMenu();
    }

    // `count` new items of a type, added to the shipped inventory so the shop controller lists them.
    std::vector<ItemModel*> items(int type, int count) {
        // Returned in creation order, which is also the Order value, so a test can compare this
        // list directly with what a tab shows.
        std::vector<ItemModel*> out;
        for (int i = 0; i < count; ++i) {
            // Appended piece by piece: GCC 12's optimiser warns wrongly on "literal" + std::string.
            const std::string name =
                std::string("T").append(std::to_string(type)).append(" ").append(std::to_string(nextItem_++));
            // The number runs on across calls: items(40, 2) followed by items(41, 1) gives "T40
            // 0", "T40 1" and "T41 2". Names therefore stay unique within a test.
            auto* m = rt().assets().add<ItemModel>(name);
            m->Type = static_cast<Models::ItemType>(type);
            m->Order = i;
            m->Thumb = "Items/" + m->name() + ".png";
            shop().Model->Items.push_back(m);
            out.push_back(m);
        }
        return out;
    }

    // A tab of one item type on "<name>", with its content (a snapping list's) and paginator.
    ProbeTab* tab(const std::string& name, int type, int fakeItems = 0) {
        // Builds the hierarchy a tab expects: content and paginator are children of the tab's
        // object, and the snapping list pages through the same content that the tab fills. Nothing
        // is populated here, so a test can still change items or settings first.
        engine::SceneObject* o = rt().createObject(name, bootScene());
        engine::SceneObject* content = rt().createObject("Content", bootScene());
        engine::SceneObject* marks = rt().createObject("Paginator", bootScene());
        content->transform().setParent(&o->transform());
        marks->transform().setParent(&o->transform());
        auto* scroll = o->addComponent<engine::UiRect>();
        (void)scroll;
        auto* snap = o->addComponent<engine::UiScrollSnap>();
        snap->content = engine::Handle<engine::UiRect>(content->addComponent<engine::UiRect>());
        auto* t = o->addComponent<ProbeTab>();
        t->Controller = engine::Handle<Controllers::ShopController>(&shop());
        t->ItemType = static_cast<Models::ItemType>(type);
        t->Content = engine::Handle<engine::SceneObject>(content);
        t->PaginatorContainer = engine::Handle<engine::SceneObject>(marks);
        t->ScrollContainer = engine::Handle<engine::UiScrollSnap>(snap);
        // These names must match the templates written in SetUp.
        t->ItemViewPrefab.name = "TestShopCell";
        t->PaginatorItemPrefab.name = "TestShopMark";
        t->ShopPageViewPrefab.name = "TestShopPage";
        t->NumFakeItems = fakeItems;
        return t;
    }

    // Cells per page, in page order.
    static std::vector<size_t> pages(const ProbeTab& t) {
        // Counts direct children only, so a page with six cells gives 6 however many images each
        // cell holds. A tab without pages gives an empty list.
        std::vector<size_t> out;
        for (const engine::Transform* page : t.Content->transform().children()) {
            out.push_back(page->childCount());
        }
        return out;
    }

    // Looks at the switch of the image's own object, which is how a cell shows or hides its marks.
    static bool shown(const engine::Handle<engine::UiImage>& image) {
        return image->sceneObject().activeSelf();
    }

private:
    // Starts again at 0 for each test, because GoogleTest builds a new fixture every time.
    int nextItem_ = 0;
};

TEST_F(ShopScreens, PopulatingMakesPagesOfCellsAndOneMarkPerPage) {
    struct Case {
        int items;
        std::vector<size_t> cellsPerPage;
    };
    // Columns: items of the tab's type (6 per page), cells on each page.
    const Case cases[] = {{13, {6, 6, 1}}, {12, {6, 6}}, {0, {}}};
    // Each case takes the next type number. Items of earlier cases stay in the inventory, and a
    // shared type would add them to the later tabs.
    int type = 10;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.items);
        std::vector<ItemModel*> listed = items(type, c.items);
        ProbeTab* t = tab("Tab", type++);
        t->PopulateItems();
        // 13 items need a third page for the last one, 12 fill two pages without leaving an empty
        // third, and none give no page at all.
        EXPECT_EQ(pages(*t), c.cellsPerPage);
        EXPECT_EQ(t->PaginatorContainer->transform().childCount(), c.cellsPerPage.size());
        std::vector<ItemModel*> shownItems;
        for (const engine::Transform* page : t->Content->transform().children()) {
            for (const engine::Transform* cell : page->children()) {
                shownItems.push_back(cell->sceneObject().getComponent<ShopItemView>()->Model);
            }
        }
        EXPECT_EQ(shownItems, listed) << "in the controller's order, page after page";
    }
}

TEST_F(ShopScreens, FakeItemsAreAppendedAsLockedCellsWithoutAPicture) {
    // Owned items show no cover, so any cover seen below can only come from an appended cell.
    for (ItemModel* m : items(20, 5)) {
        m->IsPurchased = true;
    }
    ProbeTab* t = tab("Tab", 20, 2);
    t->PopulateItems();
    frames(1); // the cells refresh before their first frame
    std::vector<ShopItemView*> cells = t->sceneObject().getComponentsInChildren<ShopItemView>();
    // 5 listed items plus 2 appended ones. The check is fatal because the loop relies on this
    // split.
    ASSERT_EQ(cells.size(), 7u);
    for (size_t i = 0; i < cells.size(); ++i) {
        SCOPED_TRACE(i);
        // The appended cells follow the real ones, so they have indices 5 and 6.
        const bool fake = i >= 5;
        EXPECT_EQ(shown(cells[i]->HiddenImage), fake);
        EXPECT_EQ(cells[i]->ThumbImage->sprite.empty(), fake);
    }
}

TEST_F(ShopScreens, CellShowsHiddenLockedOrOwnedAndClearsItsFrame) {
    struct Case {
        const char* name;
        int progress;
        bool isDefault;
        bool purchased;
        bool hidden;
        bool locked;
        bool tinted;
    };
    // Columns: item state (progress, default, owned); expected cover, lock mark, thumbnail tint.
    const Case cases[] = {
        {"locked", 40, false, false, true, false, false},
        {"unlocked, not owned", 100, false, false, false, true, true},
        {"owned", 100, false, true, false, false, false},
        {"default", 0, true, true, false, false, false},
    };
    // One item and one cell serve all the cases. Each case overwrites all three state fields, so
    // their order does not matter.
    ItemModel* m = items(30, 1)[0];
    ProbeTab* t = tab("Tab", 30);
    t->PopulateItems();
    frames(1);
    ShopItemView* cell = t->sceneObject().getComponentInChildren<ShopItemView>();
    const engine::Color white{1.0f, 1.0f, 1.0f, 1.0f};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m->UnlockProgress = c.progress;
        m->IsDefault = c.isDefault;
        m->IsPurchased = c.purchased;
        // The frame is switched on first, so that the refresh has something to clear; otherwise
        // the check below would pass without any work done.
        cell->SelectedImage->sceneObject().setActive(true);
        cell->Refresh();
        EXPECT_EQ(shown(cell->HiddenImage), c.hidden);
        EXPECT_EQ(shown(cell->LockedImage), c.locked);
        EXPECT_FALSE(shown(cell->SelectedImage));
        EXPECT_EQ(cell->ThumbImage->sprite, m->Thumb);
        // Only an item that is unlocked but not owned is tinted. One still in progress lies under
        // the cover with its normal colour.
        EXPECT_EQ(cell->ThumbImage->getColor(), c.tinted ? cell->LockedColor : white);
    }
}

TEST_F(ShopScreens, PressingACellSelectsItAmongItsTypeOnEveryTabAndSavesOnlyOwnedItems) {
    // Two tabs show the same two items and a third shows another type, which makes 2 + 2 + 1 = 5
    // cells. Selection has to reach across tabs but stop at the type.
    std::vector<ItemModel*> balls = items(40, 2);
    std::vector<ItemModel*> trails = items(41, 1);
    ProbeTab* first = tab("First", 40);
    ProbeTab* second = tab("Second", 40);
    ProbeTab* other = tab("Other", 41);
    for (ProbeTab* t : {first, second, other}) {
        t->PopulateItems();
    }
    frames(1);
    std::vector<ShopItemView*> cells = rt().findAll<ShopItemView>();
    for (ShopItemView* cell : cells) {
        cell->Select(); // every tab remembers something, every type has a frame up
    }
    ShopItemView* pressed = first->sceneObject().getComponentInChildren<ShopItemView>();
    ShopItemView* otherType = other->sceneObject().getComponentInChildren<ShopItemView>();
    // The Select calls above must not count towards the single pulse expected from the press.
    haptics->played.clear();

    // Enters through the pointer handler, not through Select, so the haptic pulse is covered too.
    pressed->OnPointerDown({});
    for (ShopItemView* cell : cells) {
        // Of the four cells of the pressed type only the pressed one keeps its frame, and even the
        // cell for the same item on the second tab loses it. The other type keeps its own.
        const bool expected = cell == pressed || cell == otherType;
        EXPECT_EQ(shown(cell->SelectedImage), expected) << cell->sceneObject().name();
        // This flag sits on the shared model, so the pressed item's twin cell on the second tab
        // reports it as well, although that cell shows no frame.
        EXPECT_EQ(cell->Model->ViewSelected, cell->Model == pressed->Model || cell == otherType);
    }
    EXPECT_EQ(haptics->played, std::vector<HapticPattern>{HapticPattern::Selection});
    EXPECT_EQ(first->Selected, balls[0]);
    EXPECT_EQ(shop().Model->GetSelectedItem(static_cast<Models::ItemType>(40)), nullptr)
        << "not owned: selected in the view only";

    // Ownership is set before selecting, because it is checked at the moment of selection. This
    // time the choice reaches the inventory.
    balls[1]->IsPurchased = true;
    second->sceneObject().getComponentsInChildren<ShopItemView>()[1]->Select();
    EXPECT_EQ(shop().Model->GetSelectedItem(static_cast<Models::ItemType>(40)), balls[1]);
    (void)trails;
}

TEST_F(ShopScreens, SelectingByModelAndScrollingFindTheCellsPage) {
    std::vector<ItemModel*> listed = items(50, 13);
    ProbeTab* t = tab("Tab", 50);
    t->PopulateItems();
    frames(1);
    // With six cells a page, index 12 lies on page 12 / 6 = 2 and index 6 on page 1, counting
    // pages from 0.
    t->ScrollToItem(listed[12]);
    EXPECT_EQ(t->ScrollContainer->currentPage(), 2);
    t->ScrollToItem(listed[6]);
    EXPECT_EQ(t->ScrollContainer->currentPage(), 1);
    // This item is of another type and was added after the tab was filled, so no cell can match
    // it.
    t->ScrollToItem(items(51, 1)[0]);
    EXPECT_EQ(t->ScrollContainer->currentPage(), 1) << "an item without a cell changes nothing";

    for (ShopItemView* cell : t->sceneObject().getComponentsInChildren<ShopItemView>()) {
        // All frames are switched on first, so the selection has to clear twelve of them as well
        // as leave the right one showing.
        cell->SelectedImage->sceneObject().setActive(true);
    }
    t->SelectFindViewByModel(listed[7]);
    for (ShopItemView* cell : t->sceneObject().getComponentsInChildren<ShopItemView>()) {
        EXPECT_EQ(shown(cell->SelectedImage), cell->Model == listed[7]);
    }

    t->ClearItems();
    // The removed pages are counted only after a frame has ended, since destruction during play
    // waits for that.
    frames(1);
    EXPECT_EQ(t->Content->transform().childCount(), 0u);
}

TEST_F(ShopScreens, TabButtonMovesItsTabOnePlaceLaterEachClick) {
    engine::SceneObject* tabs = rt().createObject("Tabs", bootScene());
    std::vector<engine::SceneObject*> row;
    for (const char* name : {"A", "B", "C"}) {
        engine::SceneObject* o = rt().createObject(name, bootScene());
        // The order of parenting sets the sibling order, so A starts at index 0 with B and C after
        // it.
        o->transform().setParent(&tabs->transform());
        row.push_back(o);
    }
    auto* tabView = row[0]->addComponent<Views::Shop::TabView>();
    tabView->TabButton = engine::Handle<engine::UiButton>(row[0]->addComponent<engine::UiButton>());
    // Set before the first frame, so the view connects itself to the button when it starts; the
    // clicks below depend on that connection.
    tabView->AutoAddClickEvent = true;
    frames(1);
    tabView->TabButton->click();
    EXPECT_EQ(row[0]->transform().siblingIndex(), 1);
    tabView->TabButton->click();
    EXPECT_EQ(row[0]->transform().siblingIndex(), 2);
    // Calls the handler directly with the tab already at index 2 of 3; it must neither move past
    // the end nor wrap round to the front.
    tabView->OnButton_Clicked();
    EXPECT_EQ(row[0]->transform().siblingIndex(), 2) << "the last tab stays last";
}

TEST_F(ShopScreens, ClosingTheShopReturnsToTheStartMenu) {
    // Built and run for a frame before the shop opens, so that the view is there to react to the
    // change of state.
    auto* shopView = view<Views::Shop::ShopView>("Shop");
    frames(1);
    command("Open shop");
    EXPECT_TRUE(shopView->IsVisible());
    // Leaves only the pulse of the close button for the last check.
    haptics->played.clear();
    shopView->ButtonClose_Clicked();
    // Closing changes the game's state, and the view's disappearance is checked separately below.
    EXPECT_EQ(model().State, Models::GameState::StartMenu);
    EXPECT_FALSE(shopView->IsVisible());
    EXPECT_EQ(haptics->played, std::vector<HapticPattern>{HapticPattern::Success});
}

} // namespace
