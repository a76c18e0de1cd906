#pragma once

#include <vector>

#include "engine/ui/Panel.h"

namespace engine {
namespace ui {

enum class ListDirection { Vertical, Horizontal };

// A scrolling list of widgets, clipped to its content size. Its items are its widget children,
// so the plain node calls work on them too (addChild, removeAllChildren); they are laid out one
// after the other (top to bottom, or left to right) with a margin between them, centred across
// the list, by refreshView(), which pushing and removing call too. A finger dragging on the list,
// or on an item once it has moved more than kDragThreshold points along the list, scrolls it (the
// item's press is then cancelled). Without bounce the scroll stops at both ends; with bounce the
// list follows the finger past an end at half speed and springs back after the release.
class ListView : public Panel {
  public:
    static constexpr float kDragThreshold = 10.0f;

    static ListView* create();

    void setDirection(ListDirection direction);
    ListDirection getDirection() const { return direction_; }
    void setItemsMargin(float margin);
    float getItemsMargin() const { return margin_; }
    void setBounceEnabled(bool enabled) { bounce_ = enabled; }
    bool isBounceEnabled() const { return bounce_; }

    // The list keeps a reference to its items.
    void pushBackCustomItem(Widget* item);
    void insertCustomItem(Widget* item, std::size_t index);
    void removeItem(std::size_t index);
    void removeAllItems();
    // The widget children, in drawing order; other children are left where they are.
    std::vector<Widget*> getItems() const;
    Widget* getItem(std::size_t index) const;
    // The item's position in the list, or -1.
    long getIndex(const Widget* item) const;
    // Lays the items out again (after their sizes changed).
    void refreshView();

    // Scroll offset: 0 shows the first item at the start edge; grows towards the last item.
    float getScrollOffset() const { return offset_; }
    float getMaxScrollOffset() const;
    void jumpToTop() { setScrollOffset(0.0f); }
    void jumpToBottom() { setScrollOffset(getMaxScrollOffset()); }
    void setScrollOffset(float offset);

    Widget* clone() const override;
    void setContentSize(const Size& size) override;
    void update(float dt) override;
    void interceptTouch(TouchPhase phase, Widget* sender, Touch* touch) override;

  protected:
    ListView();
    Widget* createCloneInstance() const override;
    void copySpecialProperties(const Widget& model) override;
    bool onOwnTouchBegan(Touch* touch) override;
    void onOwnTouchMoved(Touch* touch) override;
    void onOwnTouchEnded(Touch* touch, bool cancelled) override;

  private:
    float along(const Vec2& v) const { return direction_ == ListDirection::Vertical ? v.y : v.x; }
    void beginDrag(Touch* touch);
    void dragBy(float distance);
    void endDrag();

    ListDirection direction_ = ListDirection::Vertical;
    float margin_ = 0.0f;
    bool bounce_ = false;
    float offset_ = 0.0f;
    float contentLength_ = 0.0f;
    const Touch* trackedTouch_ = nullptr;
    bool dragging_ = false;
    bool springing_ = false;
};

}  // namespace ui
}  // namespace engine
