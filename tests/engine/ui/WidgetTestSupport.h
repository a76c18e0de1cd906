/*
 * Gives widget tests a scene and a way to touch it. Each touch is queued on the director and one
 * frame is stepped, so its effects are there when the call returns. A widget's reports go to the
 * caller's list, while touches that no widget swallows raise a counter.
 */
#pragma once

#include <vector>

#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/io/FileUtils.h"
#include "engine/scene/Director.h"
#include "engine/sprite/SpriteFrameCache.h"
#include "engine/ui/Widget.h"
#include "tests/support/EngineFixture.h"

// A running scene with the title sheet loaded, a catch-all touch listener behind everything,
// and helpers that drive touches through the director frame by frame.
class WidgetTest : public EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        engine::FileUtils::getInstance().setSearchPaths({"UI", "Dafault"});
        engine::SpriteFrameCache::getInstance().removeAllSpriteFrames();
        ASSERT_TRUE(engine::SpriteFrameCache::getInstance().addSpriteFramesWithFile("UI_Wait.plist",
                                                                                    "UI_Wait.png"));
        scene_ = runEmptyScene();
        auto* background = engine::EventListenerTouchOneByOne::create();
        // It claims and swallows what reaches it, so a Began counted here was taken by no
        // swallowing widget before.
        background->setSwallowTouches(true);
        background->onTouchBegan = [this](engine::Touch*) {
            ++backgroundTouches_;
            return true;
        };
        engine::Director::getInstance().getEventDispatcher().addEventListenerWithFixedPriority(
            background, 10);
    }
    void TearDown() override {
        engine::SpriteFrameCache::getInstance().removeAllSpriteFrames();
        EngineFixture::TearDown();
    }

    void touch(engine::TouchPhase phase, const engine::Vec2& point) {
        // The fixed touch id 1 makes successive calls phases of one finger.
        engine::Director::getInstance().queueTouchInDesignSpace(phase, 1, point);
        stepFrames(1);
    }
    void tap(const engine::Vec2& point) {
        touch(engine::TouchPhase::Began, point);
        touch(engine::TouchPhase::Ended, point);
    }
    // Records the touch events a widget reports.
    void listen(engine::ui::Widget* widget, std::vector<engine::ui::TouchEventType>& events) {
        // The list is captured by reference and must outlive the touches sent to the widget.
        widget->addTouchEventListener(
            [&events](engine::Ref*, engine::ui::TouchEventType type) { events.push_back(type); });
    }

    engine::Scene* scene_ = nullptr;
    // Counts Began only, so a tap adds at most 1; tests reset it between cases.
    int backgroundTouches_ = 0;
};
