#include "engine/ui/ListView.h"

#include <algorithm>
#include <cmath>

#include "engine/events/Touch.h"

namespace engine {
namespace ui {

ListView::ListView() {
    setClippingEnabled(true);
    setTouchEnabled(true);
    container_ = Node::create();
    addChild(container_);
}

ListView* ListView::create() {
    auto* list = new ListView();
    list->autorelease();
    return list;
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
    Panel::setContentSize(size);
    if (container_)
        refreshView();
}

void ListView::pushBackCustomItem(Widget* item) {
    insertCustomItem(item, items_.size());
}

void ListView::insertCustomItem(Widget* item, std::size_t index) {
    if (!item || item->getParent())
        return;
    index = std::min(index, items_.size());
    container_->addChild(item);
    items_.insert(items_.begin() + static_cast<long>(index), item);
    refreshView();
}

void ListView::removeItem(std::size_t index) {
    if (index >= items_.size())
        return;
    Widget* item = items_[index];
    items_.erase(items_.begin() + static_cast<long>(index));
    item->removeFromParent();
    refreshView();
}

void ListView::removeAllItems() {
    std::vector<Widget*> items;
    items.swap(items_);
    for (Widget* item : items)
        item->removeFromParent();
    refreshView();
}

Widget* ListView::getItem(std::size_t index) const {
    return index < items_.size() ? items_[index] : nullptr;
}

long ListView::getIndex(const Widget* item) const {
    auto found = std::find(items_.begin(), items_.end(), item);
    return found == items_.end() ? -1 : static_cast<long>(found - items_.begin());
}

float ListView::getMaxScrollOffset() const {
    const Size& view = getContentSize();
    float viewLength = direction_ == ListDirection::Vertical ? view.height : view.width;
    return std::max(0.0f, contentLength_ - viewLength);
}

void ListView::refreshView() {
    if (!container_)
        return;
    const bool vertical = direction_ == ListDirection::Vertical;
    contentLength_ = 0.0f;
    for (std::size_t i = 0; i < items_.size(); ++i) {
        const Size& size = items_[i]->getContentSize();
        contentLength_ += (vertical ? size.height : size.width) + (i > 0 ? margin_ : 0.0f);
    }
    const Size& view = getContentSize();
    const float length = std::max(vertical ? view.height : view.width, contentLength_);
    container_->setContentSize(vertical ? Size(view.width, length) : Size(length, view.height));
    // Items go from the start edge (top, or left) and are centred across the list.
    float cursor = 0.0f;
    for (Widget* item : items_) {
        const Size& size = item->getContentSize();
        const Vec2& anchor = item->getAnchorPoint();
        if (vertical) {
            float top = length - cursor;
            item->setPosition((view.width - size.width) * 0.5f + anchor.x * size.width,
                              top - size.height + anchor.y * size.height);
            cursor += size.height + margin_;
        } else {
            item->setPosition(cursor + anchor.x * size.width,
                              (view.height - size.height) * 0.5f + anchor.y * size.height);
            cursor += size.width + margin_;
        }
    }
    if (!dragging_ && !springing_)
        offset_ = std::clamp(offset_, 0.0f, getMaxScrollOffset());
    applyOffset();
}

void ListView::setScrollOffset(float offset) {
    springing_ = false;
    offset_ = std::clamp(offset, 0.0f, getMaxScrollOffset());
    applyOffset();
}

void ListView::applyOffset() {
    const Size& view = getContentSize();
    const Size& inner = container_->getContentSize();
    if (direction_ == ListDirection::Vertical) {
        container_->setPosition(0.0f, view.height - inner.height + offset_);
    } else {
        container_->setPosition(-offset_, 0.0f);
    }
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
        next = offset_ + change * 0.5f;
    }
    offset_ = next;
    springing_ = false;
    applyOffset();
}

void ListView::endDrag() {
    trackedTouch_ = nullptr;
    dragging_ = false;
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
    if (std::fabs(gap) < 0.5f) {
        offset_ = target;
        springing_ = false;
        unscheduleUpdate();
    } else {
        offset_ += gap * 0.3f;
    }
    applyOffset();
}

bool ListView::onOwnTouchBegan(Touch* touch) {
    beginDrag(touch);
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
}

void ListView::cloneChildrenInto(Widget& copy) const {
    auto& list = static_cast<ListView&>(copy);
    for (const Widget* item : items_)
        list.pushBackCustomItem(item->clone());
    list.offset_ = offset_;
    list.refreshView();
}

}  // namespace ui
}  // namespace engine
