/*
 * Lays widget children out along one axis and scrolls them by moving their positions. Touches on
 * the list itself and touches passed on from its items both end up in beginDrag, dragBy and
 * endDrag, which change offset_; refreshView then turns it into positions. A release past an end
 * starts a spring that update() runs until the offset is back in range.
 */
#include "engine/ui/ListView.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Create.h"
#include "engine/core/RefPtr.h"
#include "engine/events/Touch.h"

namespace engine {
namespace ui {

ListView::ListView() {
    setClippingEnabled(true);
    setTouchEnabled(true);
}

ListView* ListView::create() {
    return initAndAutorelease(new ListView(), &ListView::init);
}

void ListView::setDirection(ListDirection direction) {
    direction_ = direction;
    refreshView();
}

void ListView::setItemsMargin(float margin) {
    margin_ = margin;
    refreshView();
}

void ListView::setContentSize(const Size& size) {
    // The base must store the size first, because refreshView reads it back.
    Panel::setContentSize(size);
    refreshView();
}

std::vector<Widget*> ListView::getItems() const {
    std::vector<Widget*> items;
    for (Node* child : getChildren()) {
        // Other nodes are skipped, so item indexes count widgets only and can differ from child
        // indexes.
        if (auto* widget = dynamic_cast<Widget*>(child))
            items.push_back(widget);
    }
    return items;
}

void ListView::pushBackCustomItem(Widget* item) {
    if (!item || item->getParent())
        return;
    addChild(item);
    refreshView();
}

void ListView::insertCustomItem(Widget* item, std::size_t index) {
    if (!item || item->getParent())
        return;
    // Children keep their arrival order, so the items after the new one arrive again after it.
    std::vector<Widget*> items = getItems();
    // An index past the end appends.
    index = std::min(index, items.size());
    // These references keep the items alive while they have no parent. Inserting N at 1 into A, B,
    // C takes B and C off, adds N, then adds B and C again, giving A, N, B, C.
    std::vector<RefPtr<Widget>> later(items.begin() + static_cast<long>(index), items.end());
    for (const RefPtr<Widget>& moved : later)
        moved->removeFromParentAndCleanup(false);
    addChild(item);
    for (const RefPtr<Widget>& moved : later)
        addChild(moved.get(), moved->getLocalZOrder());
    refreshView();
}

void ListView::removeItem(std::size_t index) {
    std::vector<Widget*> items = getItems();
    if (index >= items.size())
        return;
    items[index]->removeFromParent();
    refreshView();
}

void ListView::removeAllItems() {
    // getItems() returns its own vector, so removing children does not disturb this loop.
    for (Widget* item : getItems())
        item->removeFromParent();
    refreshView();
}

Widget* ListView::getItem(std::size_t index) const {
    std::vector<Widget*> items = getItems();
    return index < items.size() ? items[index] : nullptr;
}

long ListView::getIndex(const Widget* item) const {
    std::vector<Widget*> items = getItems();
    auto found = std::find(items.begin(), items.end(), item);
    return found == items.end() ? -1 : static_cast<long>(found - items.begin());
}

float ListView::getMaxScrollOffset() const {
    const Size& view = getContentSize();
    float viewLength = direction_ == ListDirection::Vertical ? view.height : view.width;
    // A list shorter than its view gives 0 and cannot scroll. The length is the one refreshView
    // last computed.
    return std::max(0.0f, contentLength_ - viewLength);
}

void ListView::refreshView() {
    const bool vertical = direction_ == ListDirection::Vertical;
    const std::vector<Widget*> items = getItems();
    contentLength_ = 0.0f;
    for (std::size_t i = 0; i < items.size(); ++i) {
        const Size& size = items[i]->getContentSize();
        // The margin counts only between items: three items of 50 with a margin of 10 give 170.
        contentLength_ += (vertical ? size.height : size.width) + (i > 0 ? margin_ : 0.0f);
    }
    // During a drag or a spring the offset may lie past an end, and clamping would cancel the
    // bounce. At other times this pulls the list back after it got shorter; it needs the new
    // contentLength_, so it follows the loop.
    if (!dragging_ && !springing_)
        offset_ = std::clamp(offset_, 0.0f, getMaxScrollOffset());
    const Size& view = getContentSize();
    // The scroll offset moves every item along the list: up, or to the left.
    float cursor = 0.0f;
    for (Widget* item : items) {
        const Size& size = item->getContentSize();
        const Vec2& anchor = item->getAnchorPoint();
        if (vertical) {
            // With y up, the list starts at the top edge of the view. In a view 300 high, with a
            // first item of 100, a margin of 10 and an offset of 40, the second item's top is at
            // 300 - 110 + 40 = 230. The anchor terms then shift from the item's corner to its
            // anchor point.
            float top = view.height - cursor + offset_;
            item->setPosition((view.width - size.width) * 0.5f + anchor.x * size.width,
                              top - size.height + anchor.y * size.height);
            cursor += size.height + margin_;
        } else {
            item->setPosition(cursor - offset_ + anchor.x * size.width,
                              (view.height - size.height) * 0.5f + anchor.y * size.height);
            cursor += size.width + margin_;
        }
    }
}

void ListView::setScrollOffset(float offset) {
    // Stops a running spring, which would otherwise keep clamping off in refreshView; the next
    // update() then unschedules itself.
    springing_ = false;
    offset_ = std::clamp(offset, 0.0f, getMaxScrollOffset());
    refreshView();
}

void ListView::beginDrag(Touch* touch) {
    trackedTouch_ = touch;
    dragging_ = false;
}

void ListView::dragBy(float fingerDistance) {
    // Moving the finger towards the start edge brings later items in.
    float change = direction_ == ListDirection::Vertical ? fingerDistance : -fingerDistance;
    const float limit = getMaxScrollOffset();
    float next = offset_ + change;
    if (!bounce_) {
        next = std::clamp(next, 0.0f, limit);
    } else if (next < 0.0f || next > limit) {
        // The whole step is halved when the full step would land outside, even if it starts
        // inside: from 5 a change of -10 gives 0, not -5. Coming back from outside is slowed
        // likewise: from -20 a change of 10 gives -15.
        next = offset_ + change * 0.5f;
    }
    offset_ = next;
    springing_ = false;
    refreshView();
}

void ListView::endDrag() {
    trackedTouch_ = nullptr;
    dragging_ = false;
    // A plain tap gets here too; with the offset in range it starts nothing.
    if (offset_ < 0.0f || offset_ > getMaxScrollOffset()) {
        springing_ = true;
        scheduleUpdate();
    }
}

void ListView::update(float) {
    if (!springing_) {
        unscheduleUpdate();
        return;
    }
    float target = std::clamp(offset_, 0.0f, getMaxScrollOffset());
    float gap = target - offset_;
    // Each call closes 30% of the gap, whatever the elapsed time: -20 becomes -14, then -9.8. Such
    // steps never quite arrive, so the last half point is snapped.
    if (std::fabs(gap) < 0.5f) {
        offset_ = target;
        springing_ = false;
        unscheduleUpdate();
    } else {
        offset_ += gap * 0.3f;
    }
    refreshView();
}

bool ListView::onOwnTouchBegan(Touch* touch) {
    beginDrag(touch);
    // No item is being pressed here, so the drag starts at once, without the threshold.
    dragging_ = true;
    return true;
}

void ListView::onOwnTouchMoved(Touch* touch) {
    if (touch == trackedTouch_ && dragging_)
        dragBy(along(touch->getDelta()));
}

void ListView::onOwnTouchEnded(Touch* touch, bool) {
    if (touch == trackedTouch_)
        endDrag();
}

void ListView::interceptTouch(TouchPhase phase, Widget* sender, Touch* touch) {
    if (phase == TouchPhase::Began) {
        beginDrag(touch);
        return;
    }
    if (touch != trackedTouch_)
        return;
    if (phase == TouchPhase::Moved) {
        // Measured from where the touch started, so a slow drag also counts, and only along the
        // list, so sideways movement leaves the item's press alone. The scroll then begins with
        // this event's delta, so the list does not jump by the threshold.
        if (!dragging_ &&
            std::fabs(along(touch->getLocation() - touch->getStartLocation())) > kDragThreshold) {
            dragging_ = true;
            sender->cancelPress();
        }
        if (dragging_)
            dragBy(along(touch->getDelta()));
    } else {
        endDrag();
    }
}

Widget* ListView::createCloneInstance() const {
    return ListView::create();
}

void ListView::copySpecialProperties(const Widget& model) {
    Panel::copySpecialProperties(model);
    const auto& other = static_cast<const ListView&>(model);
    direction_ = other.direction_;
    margin_ = other.margin_;
    bounce_ = other.bounce_;
    // The touch and spring state stay behind, and contentLength_ is left for clone() to rebuild.
    offset_ = other.offset_;
}

Widget* ListView::clone() const {
    Widget* copy = Widget::clone();
    // Computes the length from the copy's own items and clamps the copied offset, which may have
    // been taken in mid-bounce.
    static_cast<ListView*>(copy)->refreshView();
    return copy;
}

}  // namespace ui
}  // namespace engine
