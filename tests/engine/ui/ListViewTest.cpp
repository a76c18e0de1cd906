/*
 * Checks a list widget through world positions, recorded quads and simulated touches. The fixture
 * places one list in a scene, the tests fill it, and topOf gives an item's height in world points,
 * so layout and scrolling are read off the same way. After resizing an item or adding a child by a
 * plain node call, a test calls refreshView before it reads positions. Touch tests move one finger
 * step by step and watch the scroll offset and the events an item gets.
 */
#include "engine/ui/ListView.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "tests/engine/ui/WidgetTestSupport.h"
#include "tests/support/RecordingRenderer.h"

namespace {

using engine::Vec2;
using Type = engine::ui::TouchEventType;

// A vertical list 300 x 200 at (100, 300) holding 80-point-high buttons 10 points apart; the
// list spans y 300..500, its items go from the top.
class ListViewTest : public WidgetTest {
  protected:
    void SetUp() override {
        WidgetTest::SetUp();
        list_ = engine::ui::ListView::create();
        list_->setContentSize(engine::Size(300, 200));
        list_->setPosition(100, 300);
        list_->setItemsMargin(10);
        scene_->addChild(list_);
    }
    engine::ui::Button* addItem(float height = 80) {
        auto* item = engine::ui::Button::create("Resource/UI/Wait/musicc-00.png");
        item->setContentSize(engine::Size(280, height));
        list_->pushBackCustomItem(item);
        return item;
    }
    // The item's top edge in world points.
    float topOf(const engine::ui::Widget* item) const {
        return item->convertToWorldSpace(Vec2(0, item->getContentSize().height)).y;
    }
    engine::ui::ListView* list_ = nullptr;
};

TEST_F(ListViewTest, LaysItemsOutFromTheTopWithTheMarginAndCentresThemAcross) {
    engine::ui::Button* first = addItem();
    engine::ui::Button* second = addItem();
    engine::ui::Button* third = addItem(40);
    // Each top is the one before less that item's height and the margin: 500 - 80 - 10 = 410, then
    // 410 - 80 - 10 = 320. Across, (300 - 280) / 2 = 10 is left on each side, hence x 110.
    EXPECT_FLOAT_EQ(topOf(first), 500.0f);
    EXPECT_FLOAT_EQ(topOf(second), 410.0f);
    EXPECT_FLOAT_EQ(topOf(third), 320.0f);
    EXPECT_FLOAT_EQ(first->convertToWorldSpace(Vec2()).x, 110.0f);
    EXPECT_FLOAT_EQ(list_->getMaxScrollOffset(), 20.0f);  // 80 + 10 + 80 + 10 + 40 - 200

    // The third item grows from 40 to 100, so the scroll range goes from 20 to 80 once the list
    // has measured its items again.
    third->setContentSize(engine::Size(280, 100));
    list_->refreshView();
    EXPECT_FLOAT_EQ(list_->getMaxScrollOffset(), 80.0f);

    list_->removeItem(0);
    EXPECT_EQ(list_->getIndex(second), 0);
    EXPECT_FLOAT_EQ(topOf(second), 500.0f);
    list_->removeAllItems();
    EXPECT_TRUE(list_->getItems().empty());
    EXPECT_EQ(list_->getChildrenCount(), 0u);
    EXPECT_FLOAT_EQ(list_->getMaxScrollOffset(), 0.0f);

    list_->setDirection(engine::ui::ListDirection::Horizontal);
    auto* a = addItem();
    auto* b = addItem();
    a->setContentSize(engine::Size(100, 80));
    b->setContentSize(engine::Size(100, 80));
    // addItem made both buttons 280 wide, so they are laid out again at their new width. b starts
    // at 100 + 100 + 10 = 210, and centring is now vertical: 300 + (200 - 80) / 2 = 360.
    list_->refreshView();
    EXPECT_FLOAT_EQ(a->convertToWorldSpace(Vec2()).x, 100.0f);
    EXPECT_FLOAT_EQ(b->convertToWorldSpace(Vec2()).x, 210.0f);
    EXPECT_FLOAT_EQ(a->convertToWorldSpace(Vec2()).y, 360.0f);
}

// The panels fill their lists with plain node calls too.
TEST_F(ListViewTest, ItsItemsAreItsWidgetChildren) {
    engine::ui::Button* first = addItem();
    auto* second = engine::ui::Button::create("Resource/UI/Wait/musicc-00.png");
    list_->addChild(second);
    // A plain node isn't a widget, so the list doesn't count it as an item and leaves it where it
    // was put.
    auto* decoration = engine::Node::create();
    decoration->setPosition(7, 7);
    list_->addChild(decoration);
    list_->refreshView();
    EXPECT_EQ(list_->getItems(), (std::vector<engine::ui::Widget*>{first, second}));
    EXPECT_FLOAT_EQ(topOf(second), 410.0f);
    EXPECT_EQ(decoration->getPosition(), Vec2(7, 7));

    auto* between = engine::ui::Button::create("Resource/UI/Wait/musicc-00.png");
    list_->insertCustomItem(between, 1);
    EXPECT_EQ(list_->getItems(), (std::vector<engine::ui::Widget*>{first, between, second}));
    EXPECT_EQ(list_->getIndex(second), 2);

    list_->removeAllChildren();
    EXPECT_TRUE(list_->getItems().empty());
    // addItem already puts its button in the list, and the clone joins it as a second item, hence
    // 2.
    list_->addChild(addItem()->clone());
    list_->refreshView();
    EXPECT_EQ(list_->getItems().size(), 2u);
    EXPECT_FLOAT_EQ(topOf(list_->getItem(0)), 500.0f);
}

TEST_F(ListViewTest, ClipsDrawingAndTouchesToItsBounds) {
    for (int i = 0; i < 4; ++i)
        addItem();
    engine::ui::Widget* fourth = list_->getItems()[3];  // laid out below the list's bottom edge
    std::vector<Type> events;
    listen(fourth, events);
    tap(Vec2(250, 250));  // where the fourth item lies, outside the list
    EXPECT_TRUE(events.empty());

    RecordingRenderer renderer;
    scene_->visit(renderer, engine::DrawContext());
    // All four buttons reach the renderer, even one wholly outside the list; the clip rectangle
    // does the cutting.
    ASSERT_EQ(renderer.quads.size(), 4u);
    for (const auto& drawn : renderer.quads) {
        EXPECT_TRUE(drawn.clipped);
        EXPECT_EQ(drawn.clip, engine::Rect(100, 300, 300, 200));
    }
    // Each clip opened during the visit was closed again, so nothing drawn later would be cut by
    // the list.
    EXPECT_EQ(renderer.clipDepth(), 0u);
}

TEST_F(ListViewTest, DraggingScrollsAndStopsAtTheEndsWithoutBounce) {
    engine::ui::Button* first = addItem();
    for (int i = 0; i < 3; ++i)
        addItem();  // 350 points of items in 200: 150 to scroll
    std::vector<Type> events;
    listen(first, events);

    // A drag that starts on an item: the press holds until the finger has moved far enough.
    touch(engine::TouchPhase::Began, Vec2(250, 460));
    touch(engine::TouchPhase::Moved, Vec2(250, 466));
    EXPECT_FLOAT_EQ(list_->getScrollOffset(), 0.0f);
    EXPECT_EQ(events, (std::vector<Type>{Type::Began, Type::Moved}));
    touch(engine::TouchPhase::Moved, Vec2(250, 500));
    // The first 6 points only held the press. Scrolling counts from the finger's last position
    // before it took over, so the offset is 500 - 466 = 34, not 40.
    EXPECT_FLOAT_EQ(list_->getScrollOffset(), 34.0f);
    EXPECT_EQ(events.back(), Type::Canceled);
    EXPECT_FALSE(first->isHighlighted());
    touch(engine::TouchPhase::Moved, Vec2(250, 900));
    EXPECT_FLOAT_EQ(list_->getScrollOffset(), 150.0f);
    touch(engine::TouchPhase::Ended, Vec2(250, 900));
    // Once cancelled, the item hears nothing more of this touch, not even its end.
    EXPECT_EQ(events, (std::vector<Type>{Type::Began, Type::Moved, Type::Canceled}));
    EXPECT_FLOAT_EQ(topOf(first), 650.0f);

    // A drag on the list itself, back past the top.
    list_->setScrollOffset(20);
    // x 105 lies left of the items, which start at 110, so the press lands on the list itself.
    touch(engine::TouchPhase::Began, Vec2(105, 310));
    touch(engine::TouchPhase::Moved, Vec2(105, 200));
    EXPECT_FLOAT_EQ(list_->getScrollOffset(), 0.0f);
    touch(engine::TouchPhase::Ended, Vec2(105, 200));

    // A short wobble on an item is still a tap.
    events.clear();
    // With the list back at offset 0, the first item spans y 420 to 500 again, so the finger is on
    // it.
    touch(engine::TouchPhase::Began, Vec2(250, 460));
    touch(engine::TouchPhase::Moved, Vec2(250, 465));
    touch(engine::TouchPhase::Ended, Vec2(250, 465));
    EXPECT_EQ(events, (std::vector<Type>{Type::Began, Type::Moved, Type::Ended}));
}

TEST_F(ListViewTest, WithBounceItFollowsPastTheEndAtHalfSpeedThenSpringsBack) {
    for (int i = 0; i < 4; ++i)
        addItem();
    list_->setBounceEnabled(true);
    touch(engine::TouchPhase::Began, Vec2(105, 310));
    touch(engine::TouchPhase::Moved, Vec2(105, 250));  // 60 points towards the top
    // The list starts at offset 0, so all 60 points lie past the end and count half.
    EXPECT_FLOAT_EQ(list_->getScrollOffset(), -30.0f);
    touch(engine::TouchPhase::Ended, Vec2(105, 250));
    // The spring back needs frames to run, so right after the release the list is still past its
    // end.
    EXPECT_LT(list_->getScrollOffset(), 0.0f);
    stepFrames(30);
    EXPECT_FLOAT_EQ(list_->getScrollOffset(), 0.0f);
}

TEST_F(ListViewTest, AClonedListHasItsOwnCopiesOfTheItems) {
    auto* item = engine::ui::ImageView::create("Resource/UI/Wait/soundc-00.png");
    item->setName("Achieve_Panel_1");
    list_->pushBackCustomItem(item);
    list_->setBounceEnabled(true);
    auto* copy = dynamic_cast<engine::ui::ListView*>(list_->clone());
    ASSERT_NE(copy, nullptr);
    ASSERT_EQ(copy->getItems().size(), 1u);
    EXPECT_NE(copy->getItem(0), item);
    EXPECT_EQ(copy->getItem(0)->getName(), "Achieve_Panel_1");
    EXPECT_TRUE(copy->isBounceEnabled());
    EXPECT_FLOAT_EQ(copy->getItemsMargin(), 10.0f);
    // The item must arrive once; copying it both as a child and as an item would give 2.
    EXPECT_EQ(copy->getChildrenCount(), 1u);
    copy->pushBackCustomItem(dynamic_cast<engine::ui::Widget*>(copy->getItem(0)->clone()));
    EXPECT_EQ(list_->getItems().size(), 1u);
}

}  // namespace
