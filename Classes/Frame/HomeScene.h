#pragma once

#include "engine/scene/Node.h"
#include "engine/ui/Widget.h"

namespace engine {
class EventListenerTouchOneByOne;
class Scene;
class Timeline;
class Touch;
}  // namespace engine

// The title scene: the first title page plays its opening once, then the second page loops
// with the start button; a tap anywhere or on the button starts the main scene.
class HomeScene : public engine::Node {
  public:
    static engine::Scene* createScene();
    static HomeScene* create();
    bool init() override;
    void onEnter() override;
    void onExit() override;
    void update(float fDelta) override;

    bool onTouchBegan(engine::Touch* poTouch);
    void onTouchMoved(engine::Touch* poTouch);
    void onTouchEnded(engine::Touch* poTouch);
    void TouchEvent(engine::Ref* poSender, engine::ui::TouchEventType eType);
    void HomeAniLastFrame1();
    void EnterMainScene(float fDelta);

  private:
    HomeScene() = default;
    // The player data's new-player flag.
    static bool IsNewPlayer();
    // The scene the title hands over to.
    static engine::Scene* CreateMainScene();
    void StartGame(bool bShowAd);

    bool _bStarted = false;
    engine::EventListenerTouchOneByOne* _poTouchListener = nullptr;
    engine::Node* _poHeadPage1 = nullptr;
    engine::Node* _poHeadPage2 = nullptr;
    engine::Node* _poLoading = nullptr;
    engine::ui::Widget* _poStartButton = nullptr;
    engine::Timeline* _poTimeline1 = nullptr;
    engine::Timeline* _poTimeline2 = nullptr;
};
