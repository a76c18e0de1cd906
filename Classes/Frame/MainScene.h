#pragma once

#include "Classes/UI/UIResult.h"
#include "Classes/UI/UIStayResident.h"
#include "engine/scene/Node.h"

namespace engine {
class EventCustom;
class EventListenerCustom;
class Scene;
}  // namespace engine
class MyRoleControler;
class SegmentControler;
class UIFBItf;
class UINewbie;
class UIFriend;
class UINewRole;

// The one scene after the title: the play area's physics frame (the fence that kills beyond
// every screen edge, the side walls), the work frame with the scroll layer carrying the shaft
// and the team, the panels, and the game states made visible: music, panel faces, ads, the
// death delay and the run's evaluation. Panels built on request are made by the delegate
// operations the panels call.
class MainScene : public engine::Node, public UIStayResidentDelegate, public UIResultDelegate {
  public:
    static constexpr int _TAG_DEAD_LINE = 2;
    static constexpr float _END_DELAY = 1.8f;
    static constexpr int _RESIDENT_Z_ORDER = 50000;
    static constexpr int _RESULT_Z_ORDER = 50000;
    static constexpr int _NEW_ROLE_Z_ORDER = 50002;
    // The role, achievement and leaderboard panels.
    static constexpr int _PANEL_Z_ORDER = 50000;
    static constexpr int _FBITF_Z_ORDER = 50003;
    static constexpr int _FRIEND_Z_ORDER = 50000;
    static constexpr int _NEWBIE_Z_ORDER = 60000;

    // A scene with physics (gravity (0, -1960)) holding a new main scene layer; the layer is
    // left out when it cannot be built.
    static engine::Scene* createScene();
    static MainScene* create();
    bool init() override;
    void onEnter() override;
    void onExit() override;

    void OnEventGameStateChange(engine::EventCustom* poEvent);
    void RegistEventGameStateChange();
    void UnregistEventGameStateChange();

    // The banner by state: up in the menu, the death delay, the results and the pause.
    void SwitchAdBanner(int iState);
    // The run's evaluation: best record, achievements, saves and the cloud upload.
    void Result();
    void UpdateAchievement();
    void ChangeGameStateToEndPause(float fDelta);

    void InitUI();
    void InitResultUI();
    void InitRoleUI();
    void InitAchievementUI();
    void InitLeaderBoardUI();
    void InitFriendUI();
    // The tutorial, for a player without a name.
    void InitNewbieUI();
    // Builds a panel hidden and registers it, unless its index already has one.
    void AddPanelOnce(int iUIIndex, UIBase* (*pfnCreate)());

    // UIStayResidentDelegate
    void onRoleClick() override;
    void onAchievementClick() override;
    void onLeaderBoardClick() override;
    void onFriendClick() override;
    // UIResultDelegate
    void onResultAnimationFinish() override;

    UIStayResident* GetStayResident() const { return _poStayResident; }
    UIResult* GetResult() const { return _poResult; }
    UINewRole* GetNewRole() const { return _poNewRole; }
    UINewbie* GetNewbie() const { return _poNewbie; }
    engine::Node* GetWorkFrame() const { return _poWorkFrame; }
    bool IsEndDelayPending() const { return _bEndDelayPending; }

    // The fence that kills a role beyond every screen edge and the two side walls, as bodies on
    // poParent, and the leader's left and right stops for a screen of oVisible.
    static void AddBounds(engine::Node* poParent, const engine::Size& oVisible);

    static SegmentControler* _poSegmentControler;
    static MyRoleControler* _poRoleControler;

  private:
    MainScene() = default;
    ~MainScene() override;
    // The saved leader, or role 1 (stored and saved) when the role table does not have it.
    static int CheckLastSelRole();
    // Sets the theme of the selected leader; nothing is sent when it already matches.
    static void ApplyLeaderTheme();

    engine::Node* _poWorkFrame = nullptr;
    UIStayResident* _poStayResident = nullptr;
    UIResult* _poResult = nullptr;
    UINewRole* _poNewRole = nullptr;
    UIFBItf* _poFBItf = nullptr;
    UINewbie* _poNewbie = nullptr;
    UIFriend* _poFriend = nullptr;
    engine::EventListenerCustom* _poStateListener = nullptr;
    bool _bEndDelayPending = false;
};
