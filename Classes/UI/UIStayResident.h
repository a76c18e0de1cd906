#pragma once

#include "Classes/Data/AudioData.h"
#include "Classes/UI/UIBase.h"
#include "engine/layout/TimelineDef.h"
#include "engine/ui/Widget.h"

namespace engine {
class EventCustom;
class EventListenerCustom;
class Timeline;
namespace ui {
class Button;
class CheckBox;
class Text;
enum class CheckBoxEventType;
}  // namespace ui
}  // namespace engine

// The kind of the daily reward offer; stored as int.
enum LoginGetUIType : int {
    LoginGetShare = 0,
    LoginGetInvite = 1,
};

// The faces of the resident panel.
enum StayResidentUIType : unsigned char {
    StayResident_Wait = 0,    // menu face
    StayResident_Game = 1,    // in-game face
    StayResident_Result = 2,  // in-game face under the result panel
};

// Implemented by the main scene: each operation makes sure the matching panel exists and is
// registered before the resident panel sends it a command.
class UIStayResidentDelegate {
  public:
    virtual void onRoleClick() = 0;
    virtual void onAchievementClick() = 0;
    virtual void onLeaderBoardClick() = 0;
    virtual void onFriendClick() = 0;

  protected:
    virtual ~UIStayResidentDelegate() = default;
};

// The panel that stays for the whole main scene: the menu face (play, roles, summon, the tools
// menu with the sound and music toggles, markers, coins and diamonds), the in-game face (pause
// button, floor and team counters, steering pictures) and the pause panel; it also owns the
// summon dialogs.
class UIStayResident : public UIBase {
  public:
    static constexpr int _SUMMON_PRICE = 1000;
    static constexpr int _TOOLS_OPEN_FRAME = 65;

    // Autoreleased, or null.
    static UIStayResident* create();
    ~UIStayResident() override;
    void update(float fDelta) override;
    bool init() override;
    bool RunUI(UIRunType eType, void* pData, void* pData2) override;

    void SwitchUI(StayResidentUIType eType);
    void ShowTool(bool bOpen);
    void ShowToolWithAnimation();
    void CheckAndShowNewAch();
    void CheckAndShowNewRole();
    void OnPlayClick();
    void ShowAchievement();
    void ShowFriend();
    void OnNewbieRoleOpenClick();

    // Counters, capped by a signed comparison (negative values print as they are).
    void SetLevel(int iLevel);
    void SetRoleNum(unsigned char ucRoleNum);
    void SetCoin(int iCoin);
    void SetDiamond(int iDiamond);
    // Sets the volume of a channel and its button's pictures.
    void SetAudioVolume(AudioType eType, float fVolume);

    // Summon dialogs.
    void InitSummonUI();
    void OnSummonClick();
    void OnNewbieSummonYesClick();
    // Shows the reveal screen for a role; the silhouette turns white at "RoleLightStart".
    void Summon(int iRoleID);

    void TouchEventWait(engine::Ref* poSender, engine::ui::TouchEventType eType);
    void TouchEventGame(engine::Ref* poSender, engine::ui::TouchEventType eType);
    void TouchEventSummon(engine::Ref* poSender, engine::ui::TouchEventType eType);
    void onFrameEvent(const engine::FrameEventDef& roEvent);
    void PauseLastFrame();

    void RegistEventDataUpdate();
    void UnregistEventDataUpdate();
    void OnEventControlChange(engine::EventCustom* poEvent);

    // Daily reward dialog: once a calendar day, one diamond for a Facebook share or for
    // inviting up to ten friends picked at random.
    void InitLoginGetUI();
    // Decides whether to offer today (menu face).
    void CheckLoginGet();
    void SwithLoginGetUI(LoginGetUIType eType);
    void ShowLoginGetUI(bool bShow);
    void EnableLGYesButton(bool bEnable);
    void TouchEventLoginGet(engine::Ref* poSender, engine::ui::TouchEventType eType);
    void TouchEventLGCheckBox(engine::Ref* poSender, engine::ui::CheckBoxEventType eType);
    void InviteFriends();
    void ShareToFB();
    // The reward of a share or an invitation: one diamond.
    void onShareCompleted();

    StayResidentUIType _eUIType = StayResident_Game;
    UIStayResidentDelegate* _poDelegate = nullptr;
    bool _bCoinDirty = false;
    bool _bDiamondDirty = false;
    bool _bToolOpen = false;
    float _fEffectVolume = 1.0f;
    float _fMusicVolume = 1.0f;
    int _iPauseAction = 0;
    LoginGetUIType _eLoginGetType = LoginGetInvite;
    bool _bLGChecked = true;
    bool _bInviteListOpen = false;
    bool _bWaitInvitableFriends = false;
    bool _bShareRewardPending = false;
    bool _bSummonUIReady = false;
    bool _bNewbieSummon = false;
    engine::Node* _poSummonRole = nullptr;

    // Widgets, found by name in the panel's layouts.
    engine::ui::Text* _poCoinText = nullptr;
    engine::ui::Text* _poDiamondText = nullptr;
    engine::ui::Button* _poOperatingLeft = nullptr;
    engine::ui::Button* _poOperatingRight = nullptr;
    engine::Node* _poWaitRoot = nullptr;
    engine::Node* _poToolsOpen = nullptr;
    engine::ui::Widget* _poRoleButton = nullptr;
    engine::Node* _poRoleNew = nullptr;
    engine::ui::Widget* _poLotteryButton = nullptr;
    engine::ui::Widget* _poToolsButton = nullptr;
    engine::ui::Widget* _poAchieveButton = nullptr;
    engine::ui::Widget* _poRankingButton = nullptr;
    engine::ui::Button* _poMusicButton = nullptr;
    engine::ui::Button* _poSoundButton = nullptr;
    engine::ui::Widget* _poFBFriendsButton = nullptr;
    engine::ui::Widget* _poGamerButton = nullptr;
    engine::Node* _poPlayRoot = nullptr;
    engine::ui::Widget* _poPlayButton = nullptr;
    engine::Node* _poGameRoot = nullptr;
    engine::ui::Widget* _poPauseButton = nullptr;
    engine::ui::Text* _poFloorText = nullptr;
    engine::ui::Text* _poRoleNumText = nullptr;
    engine::Node* _poPauseRoot = nullptr;
    engine::ui::Widget* _poPauseDim = nullptr;
    engine::ui::Widget* _poResumeButton = nullptr;
    engine::ui::Widget* _poReplayButton = nullptr;
    engine::ui::Widget* _poHomeButton = nullptr;
    engine::Node* _poToolsNew = nullptr;
    engine::Node* _poAchieveNew = nullptr;
    engine::Timeline* _poToolsTimeline = nullptr;
    // The daily reward dialog.
    static constexpr int _INVITE_ROWS = 10;
    engine::Node* _poLoginGetRoot = nullptr;
    engine::ui::Button* _poLGYes = nullptr;
    engine::ui::Widget* _poLGNo = nullptr;
    engine::ui::Widget* _poLGClose = nullptr;
    engine::ui::Widget* _poLGCheck = nullptr;
    engine::ui::Text* _poLGShareText = nullptr;
    engine::ui::Widget* _poInviteButton = nullptr;
    engine::Node* _poInviteList = nullptr;
    engine::ui::Text* _apoFriendName[_INVITE_ROWS] = {};
    engine::ui::CheckBox* _apoFriendCheck[_INVITE_ROWS] = {};
    engine::Timeline* _poPlayTimeline = nullptr;
    engine::Timeline* _poPauseTimeline = nullptr;
    engine::Timeline* _poToolsNewTimeline = nullptr;
    engine::Timeline* _poAchieveNewTimeline = nullptr;
    // Summon dialogs.
    engine::Node* _poSummonMSRoot = nullptr;
    engine::Node* _poEnoughMoney = nullptr;
    engine::ui::Widget* _poSummonYes = nullptr;
    engine::ui::Widget* _poSummonNo = nullptr;
    engine::Node* _poNotEnoughMoney = nullptr;
    engine::ui::Widget* _poNotEnoughYes = nullptr;
    engine::ui::Widget* _poNotEnoughNo = nullptr;
    engine::Node* _poSummonRoot = nullptr;
    engine::Node* _poSummonHolder = nullptr;
    engine::ui::Widget* _poSummonOK = nullptr;
    engine::Timeline* _poSummonTimeline = nullptr;

  private:
    UIStayResident() = default;
    engine::Timeline* RunTimeline(const char* szFile);
    void Attach(engine::ui::Widget* poWidget, bool bWaitHandler);
    void SetSteering(const char* szLeft, const char* szRight);
    // Whether a panel the menu would open exists yet; says so in one line when not.
    bool HavePanel(int iUIIndex, const char* szWhat) const;
    static bool IsDeviceLanguageEnglish();

    engine::EventListenerCustom* _poLevelListener = nullptr;
    engine::EventListenerCustom* _poRoleNumListener = nullptr;
    engine::EventListenerCustom* _poCoinListener = nullptr;
    engine::EventListenerCustom* _poDiamondListener = nullptr;
    engine::EventListenerCustom* _poControlListener = nullptr;
};
