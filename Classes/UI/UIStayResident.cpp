/*
 * Drives the resident interface: the waiting menu, the counters and steering pictures, the pause
 * panel, the summon and the daily login offer. The panel's init loads most layouts as its children
 * and subscribes to game events, and SwitchUI then shows the parts that belong to waiting, playing
 * or the result. Touches reach one of several handlers that recognise the sender by pointer and
 * act through the game state manager, the data managers or other panels. Late answers and money
 * changes merely set flags, which update works off on the panel's next tick. The summon layouts
 * are built on first use.
 */
#include "Classes/UI/UIStayResident.h"

#include <cstdio>

#include "Classes/Data/MyAudioDataMgr.h"
#include "Classes/Data/MyPlayerDataMgr.h"
#include "Classes/Data/MyRoleAchDataMgr.h"
#include "Classes/Data/MyRoleDataMgr.h"
#include "Classes/Data/MySetUp.h"
#include "Classes/Data/MyTextDataMgr.h"
#include "Classes/Frame/MyDebug.h"
#include "Classes/Frame/MyEventHelper.h"
#include "Classes/Frame/MyGameStateMgr.h"
#include "Classes/Platform/MyChartsMgr.h"
#include "Classes/Platform/MyFBMgr.h"
#include "Classes/Platform/MyPlatformInterface.h"
#include "Classes/UI/MyUIMgr.h"
#include "Classes/UI/UILayoutHelper.h"
#include "engine/app/Device.h"
#include "engine/events/EventCustom.h"
#include "engine/layout/LayoutReader.h"
#include "engine/layout/Timeline.h"
#include "engine/sprite/SpriteFrameCache.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/Text.h"

namespace {

const char* const _SZ_FAN_PAGE_URL = "https://www.facebook.com/cryptrail";

// Each switch has two pairs of pictures, on and off, each with a normal and a pressed one;
// SetAudioVolume exchanges a whole pair at a time.
const char* const _SZ_MUSIC_ON = "Resource/UI/Wait/musicc-00.png";
const char* const _SZ_MUSIC_ON_PRESSED = "Resource/UI/Wait/musicc-02.png";
const char* const _SZ_MUSIC_OFF = "Resource/UI/Wait/musicc-01.png";
const char* const _SZ_MUSIC_OFF_PRESSED = "Resource/UI/Wait/musicc-03.png";
const char* const _SZ_SOUND_ON = "Resource/UI/Wait/soundc-00.png";
const char* const _SZ_SOUND_ON_PRESSED = "Resource/UI/Wait/soundc-02.png";
const char* const _SZ_SOUND_OFF = "Resource/UI/Wait/soundc-01.png";
const char* const _SZ_SOUND_OFF_PRESSED = "Resource/UI/Wait/soundc-03.png";
const char* const _SZ_LEFT_NEUTRAL = "Resource/UI/Game/control-L00.png";
const char* const _SZ_LEFT_HELD = "Resource/UI/Game/control-L01.png";
const char* const _SZ_RIGHT_NEUTRAL = "Resource/UI/Game/control-R00.png";
const char* const _SZ_RIGHT_HELD = "Resource/UI/Game/control-R01.png";

const int _TEXT_SUMMON_ASK = 26;
const int _TEXT_SUMMON_SHORT = 27;
// Not a constant, because its address travels as the int payload of UIRun_NewbieShowStep and RunUI
// takes a plain void pointer.
int _iNewbieSummonStep = 10;

// The values are the indexes handed to MyAudioDataMgr::Play, so they have to follow its numbering.
enum Sound {
    Sound_Click = 6,
    Sound_Play = 7,
    Sound_Open = 11,
    Sound_Close = 12,
    Sound_Ranking = 15,
    Sound_Panel = 16,
    Sound_Summon = 27,
};

void PlaySound(int iIndex) {
    MyAudioDataMgr::GetInstance()->Play(iIndex, false);
}

// "%d" into a 128-byte buffer after a signed cap.
void SetCounter(engine::ui::Text* poText, int iValue, int iCap) {
    if (!poText)
        return;
    char szText[128];
    // Values above the cap are shown as the cap: 12000 with a cap of 9999 reads "9999". There is
    // no lower limit, so a negative number appears as it is.
    std::snprintf(szText, sizeof(szText), "%d", iValue > iCap ? iCap : iValue);
    poText->setString(szText);
}

bool IsEnded(engine::ui::TouchEventType eType) {
    return eType == engine::ui::TouchEventType::Ended;
}

}  // namespace

using UILayoutHelper::FindQuietly;
using UILayoutHelper::LoadLayoutAsChild;
using UILayoutHelper::SetVisible;

// A failed init destroys the panel and returns null. It fails before RegistEventDataUpdate, yet
// the destructor unregisters all the same, so UnregistCustomEvent has to accept listeners that
// were never registered.
UIStayResident* UIStayResident::create() {
    auto* poPanel = new UIStayResident();
    if (!poPanel->init()) {
        delete poPanel;
        return nullptr;
    }
    poPanel->autorelease();
    return poPanel;
}

// The event callbacks hold a pointer to this panel and must be gone before it is.
UIStayResident::~UIStayResident() {
    UnregistEventDataUpdate();
}

// Creates the timeline of a layout file and runs it on this panel, not on the layout's own root.
// The result is null when the timeline cannot be created, so callers have to check it.
engine::Timeline* UIStayResident::RunTimeline(const char* szFile) {
    engine::Timeline* poTimeline = engine::LayoutReader::createTimeline(szFile);
    if (poTimeline)
        runAction(poTimeline);
    return poTimeline;
}

// Chooses between the menu handler and the in-game handler. A widget the layout does not contain
// is skipped, which lets init pass its lookups straight in.
void UIStayResident::Attach(engine::ui::Widget* poWidget, bool bWaitHandler) {
    if (!poWidget)
        return;
    if (bWaitHandler) {
        poWidget->addTouchEventListener(
            [this](engine::Ref* poSender, engine::ui::TouchEventType eType) {
                TouchEventWait(poSender, eType);
            });
    } else {
        poWidget->addTouchEventListener(
            [this](engine::Ref* poSender, engine::ui::TouchEventType eType) {
                TouchEventGame(poSender, eType);
            });
    }
}

bool UIStayResident::init() {
    // The panel starts as the game view, with the menu hidden; the SwitchUI call at the end of
    // init puts this into effect, and the menu appears once StayResident_Wait is requested.
    _eUIType = StayResident_Game;
    // The delegate is optional: each call to it is guarded, and the panels open without one as
    // well.
    _poDelegate = nullptr;
    _bCoinDirty = _bDiamondDirty = _bToolOpen = false;
    _iPauseAction = 0;

    engine::SpriteFrameCache& roFrames = engine::SpriteFrameCache::getInstance();
    roFrames.addSpriteFramesWithFile("UI_Wait.plist", "UI_Wait.png");
    roFrames.addSpriteFramesWithFile("UI_Game.plist", "UI_Game.png");
    MyPlayerDataMgr* poPlayer = MyPlayerDataMgr::GetInstance();

    engine::Node* poMoney = LoadLayoutAsChild(this, "Money_TW.csb", "UI_Money_TW");
    _poCoinText = FindQuietly<engine::ui::Text>(poMoney, "Money_GNB");
    _poDiamondText = FindQuietly<engine::ui::Text>(poMoney, "Money_MNB");
    // Sets the starting values directly. Later changes arrive as events that raise a flag, and
    // update then reads the amount from the player data again.
    SetCoin(poPlayer->_iCoin);
    SetDiamond(poPlayer->_iDiamond);

    engine::Node* poOperating = LoadLayoutAsChild(this, "Operating.csb", "UI_Operating");
    _poOperatingLeft = FindQuietly<engine::ui::Button>(poOperating, "Operating_Left");
    _poOperatingRight = FindQuietly<engine::ui::Button>(poOperating, "Operating_Right");
    // The steering pictures only show the touch; the touch itself belongs to the controls.
    for (engine::ui::Button* poButton : {_poOperatingLeft, _poOperatingRight}) {
        if (poButton)
            poButton->setTouchEnabled(false);
    }

    _poWaitRoot = LoadLayoutAsChild(this, "Wait_tw.csb", "UI_Wait_Tw");
    _poToolsOpen = FindQuietly<engine::Node>(_poWaitRoot, "Wait_ToolsOpen");
    _poRoleButton = FindQuietly<engine::ui::Widget>(_poWaitRoot, "Wait_RL");
    _poRoleNew = FindQuietly<engine::Node>(_poWaitRoot, "Wait_RL_NEW");
    _poLotteryButton = FindQuietly<engine::ui::Widget>(_poWaitRoot, "Wait_Lottery");
    _poToolsButton = FindQuietly<engine::ui::Widget>(_poWaitRoot, "Wait_Tools");
    _poAchieveButton = FindQuietly<engine::ui::Widget>(_poWaitRoot, "Tools_Achieve");
    _poRankingButton = FindQuietly<engine::ui::Widget>(_poWaitRoot, "Tools_Ranking");
    _poMusicButton = FindQuietly<engine::ui::Button>(_poWaitRoot, "Tools_Music");
    _poSoundButton = FindQuietly<engine::ui::Button>(_poWaitRoot, "Tools_Sound");
    _poFBFriendsButton = FindQuietly<engine::ui::Widget>(_poWaitRoot, "Tools_FBFriends");
    _poGamerButton = FindQuietly<engine::ui::Widget>(_poWaitRoot, "Wait_Gamer");
    for (engine::ui::Widget* poWidget :
         {_poRoleButton, _poLotteryButton, _poToolsButton, _poAchieveButton, _poRankingButton,
          static_cast<engine::ui::Widget*>(_poMusicButton),
          static_cast<engine::ui::Widget*>(_poSoundButton), _poFBFriendsButton, _poGamerButton})
        Attach(poWidget, true);
    SetVisible(_poGamerButton, false);
    CheckAndShowNewRole();
    SetVisible(_poToolsOpen, false);
    _poToolsTimeline = RunTimeline("Wait_tw.csb");
    if (_poToolsTimeline)
        _poToolsTimeline->setLastFrameCallFunc([] {});

    MyAudioDataMgr* poAudio = MyAudioDataMgr::GetInstance();
    _fEffectVolume = poAudio->GetEffectVolume();
    _fMusicVolume = poAudio->GetMusicVolume();
    // The volumes just read are set again so that the switch pictures match them. This has to come
    // after the lookups of both buttons.
    SetAudioVolume(AudioType_Effect, _fEffectVolume);
    SetAudioVolume(AudioType_Music, _fMusicVolume);

    _poPlayRoot = LoadLayoutAsChild(this, "Play.csb", "UI_Play");
    _poPlayButton = FindQuietly<engine::ui::Widget>(_poPlayRoot, "Play_B");
    Attach(_poPlayButton, true);
    _poPlayTimeline = RunTimeline("Play.csb");
    if (_poPlayTimeline)
        _poPlayTimeline->play("Play", true);

    _poGameRoot = LoadLayoutAsChild(this, "GameScene.csb", "UI_GameScene");
    SetVisible(_poGameRoot, false);
    _poPauseButton = FindQuietly<engine::ui::Widget>(_poGameRoot, "GameScene_Wait");
    Attach(_poPauseButton, false);
    _poFloorText = FindQuietly<engine::ui::Text>(_poGameRoot, "GameScene_FN");
    _poRoleNumText = FindQuietly<engine::ui::Text>(_poGameRoot, "GameScene_PN");
    SetLevel(0);

    _poPauseRoot = LoadLayoutAsChild(this, "Pause.csb", "UI_Pause");
    SetVisible(FindQuietly<engine::Node>(_poPauseRoot, "Panel_1"), false);
    _poResumeButton = FindQuietly<engine::ui::Widget>(_poPauseRoot, "Pause_Resume");
    _poReplayButton = FindQuietly<engine::ui::Widget>(_poPauseRoot, "Pause_Replay");
    _poHomeButton = FindQuietly<engine::ui::Widget>(_poPauseRoot, "Pause_Home");
    _poPauseDim = FindQuietly<engine::ui::Widget>(_poPauseRoot, "Pause_Dim");
    for (engine::ui::Widget* poWidget : {_poResumeButton, _poReplayButton, _poHomeButton})
        Attach(poWidget, false);
    _poPauseTimeline = RunTimeline("Pause.csb");
    // Two callbacks share the closing of the pause panel: the "ChangeState" frame event switches
    // the game state while the clip still runs, and the last frame hides the panel and accepts
    // choices again.
    if (_poPauseTimeline) {
        _poPauseTimeline->setLastFrameCallFunc([this] { PauseLastFrame(); });
        _poPauseTimeline->setFrameEventCallFunc(
            [this](const engine::FrameEventDef& roEvent) { onFrameEvent(roEvent); });
    }
    SetVisible(_poPauseRoot, false);

    _poToolsNew = LoadLayoutAsChild(this, "Wait_Tools_NEW.csb", "UI_Wait_Tools_NEW");
    SetVisible(_poToolsNew, false);
    _poToolsNewTimeline = RunTimeline("Wait_Tools_NEW.csb");
    if (_poAchieveButton) {
        if (engine::Node* poNode = engine::LayoutReader::createNode("Tools_Achieve_NEW_TW.csb")) {
            // The marker hangs on the achievements button, so it moves with the button and its
            // position below is relative to it.
            _poAchieveButton->addChild(poNode);
            _poAchieveNew = _poAchieveButton->getChildByName("UI_Tools_Achieve_NEW_TW");
            if (_poAchieveNew) {
                _poAchieveNew->setPosition(-380.0f, 190.0f);
                _poAchieveNew->setVisible(false);
            }
        }
    }
    _poAchieveNewTimeline = RunTimeline("Tools_Achieve_NEW_TW.csb");

    // Only these layouts and the two buttons are required. Money, steering and the single menu
    // entries may be missing, as their uses test for null or go through helpers that do.
    if (!_poWaitRoot || !_poPlayRoot || !_poGameRoot || !_poPauseRoot || !_poPlayButton ||
        !_poPauseButton) {
        MyDebug::Log(LogType_UI, "UIStayResident::init misses its layouts");
        return false;
    }

    // The login dialog has to exist before SwitchUI, because the game view hides it through
    // ShowLoginGetUI.
    InitLoginGetUI();
    RegistEventDataUpdate();
    SwitchUI(_eUIType);
    scheduleUpdate();
    return true;
}

// True means that the command was taken. ShowTool is the only command here that reads a payload,
// so it alone is refused for a null pointer.
bool UIStayResident::RunUI(UIRunType eType, void* pData, void*) {
    switch (eType) {
        case UIRun_ShareResult:
            // Only noted here; update pays the reward. Several results that arrive before the next
            // update are therefore paid once.
            _bShareRewardPending = true;
            return true;
        case UIRun_ShowTool:
            if (!pData)
                return RefuseCommand(eType);
            ShowTool(*static_cast<bool*>(pData));
            return true;
        case UIRun_CheckNewAch:
            CheckAndShowNewAch();
            return true;
        case UIRun_CheckNewRole:
            CheckAndShowNewRole();
            return true;
        case UIRun_Summon:
            OnSummonClick();
            return true;
        case UIRun_Play:
            OnPlayClick();
            return true;
        case UIRun_ShowToolAnim:
            ShowToolWithAnimation();
            return true;
        case UIRun_ShowAchievement:
            ShowAchievement();
            return true;
        case UIRun_NewbieSummonYes:
            OnNewbieSummonYesClick();
            return true;
        case UIRun_NewbieRoleOpen:
            OnNewbieRoleOpenClick();
            return true;
        default:
            return RefuseCommand(eType);
    }
}

// Works off what events and late answers have flagged. However many coin events arrived since the
// last call, the label is written once, with the amount the player has now.
void UIStayResident::update(float) {
    MyPlayerDataMgr* poPlayer = MyPlayerDataMgr::GetInstance();
    if (_bCoinDirty) {
        SetCoin(poPlayer->_iCoin);
        _bCoinDirty = false;
    }
    if (_bDiamondDirty) {
        SetDiamond(poPlayer->_iDiamond);
        _bDiamondDirty = false;
    }
    // An invite offer waits for the invitable friends, and, like every dialog a late answer
    // opens, for the wait state.
    if (_bWaitInvitableFriends && _eLoginGetType == LoginGetInvite &&
        MyFBMgr::GetInstance()->_bInvitableReady &&
        MyGameStateMgr::GetInstance()->_eGameState == GameState_Wait &&
        _eUIType == StayResident_Wait) {
        // The type is set before showing, since ShowLoginGetUI reads it to decide whether the
        // friend rows need filling. With no friends to invite it changes over to the share offer
        // by itself.
        SwithLoginGetUI(LoginGetInvite);
        ShowLoginGetUI(true);
        // Cleared only after the dialog was shown. If the friends arrive during a run, the flag
        // stays set and the offer appears back in the menu.
        _bWaitInvitableFriends = false;
    }
    if (_bShareRewardPending) {
        onShareCompleted();
        _bShareRewardPending = false;
    }
}

// Shows the layouts that belong to one view and resets what a finished run may have left behind.
// The play layout belongs to the waiting view alone, while the result view keeps the game counters
// on screen.
void UIStayResident::SwitchUI(StayResidentUIType eType) {
    _eUIType = eType;
    SetVisible(_poPlayRoot, eType == StayResident_Wait);
    switch (eType) {
        case StayResident_Wait:
            SetVisible(_poWaitRoot, true);
            SetVisible(_poGameRoot, false);
            CheckAndShowNewAch();
            CheckAndShowNewRole();
            SetSteering(_SZ_LEFT_NEUTRAL, _SZ_RIGHT_NEUTRAL);
            SetLevel(0);
            SetVisible(_poGamerButton, IsDeviceLanguageEnglish());
            // Runs on each return to the menu; the day check inside keeps the offer to one per
            // day.
            CheckLoginGet();
            // A finished run left the play button hidden: the menu brings it back.
            if (_poPlayTimeline)
                _poPlayTimeline->play("Play", true);
            break;
        case StayResident_Game:
            SetVisible(_poWaitRoot, false);
            SetVisible(_poGameRoot, true);
            SetVisible(_poToolsNew, false);
            SetVisible(_poAchieveNew, false);
            ShowLoginGetUI(false);
            break;
        case StayResident_Result:
            SetVisible(_poWaitRoot, false);
            SetVisible(_poGameRoot, true);
            SetVisible(_poToolsNew, false);
            SetVisible(_poAchieveNew, false);
            SetSteering(_SZ_LEFT_NEUTRAL, _SZ_RIGHT_NEUTRAL);
            break;
    }
}

bool UIStayResident::IsDeviceLanguageEnglish() {
    return engine::Device::getInstance().getCurrentLanguage() == engine::LanguageType::English;
}

// Sets the tools menu open or closed at once, for callers that must not wait for the animation.
void UIStayResident::ShowTool(bool bOpen) {
    if (_poToolsTimeline) {
        int iFrame = bOpen ? _TOOLS_OPEN_FRAME : 0;
        // Start and end are the same frame, so the timeline jumps there and plays nothing in
        // between.
        _poToolsTimeline->gotoFrameAndPlay(iFrame, iFrame, false);
    }
    SetVisible(_poToolsOpen, bOpen);
    _bToolOpen = bOpen;
}

void UIStayResident::ShowToolWithAnimation() {
    // A tap during the opening or closing clip is ignored, so _bToolOpen cannot run ahead of what
    // is on screen. Without a timeline the state changes on each tap.
    if (!_poToolsTimeline || !_poToolsTimeline->isPlaying()) {
        _bToolOpen = !_bToolOpen;
        if (_bToolOpen) {
            SetVisible(_poToolsOpen, true);
            if (_poToolsTimeline)
                _poToolsTimeline->play("Open", false);
            PlaySound(Sound_Open);
        } else {
            if (_poToolsTimeline)
                _poToolsTimeline->play("Close", false);
            PlaySound(Sound_Close);
        }
    }
    // Pressing the tools button may have hidden the marker in TouchEventWait; this brings it back
    // while an achievement is still new, even when the tap itself was ignored.
    CheckAndShowNewAch();
}

// One answer drives both markers, the one for the tools menu and the one on the achievements
// button. Their timelines are paused while nothing is new, and TouchEventWait relies on that when
// it asks whether the tools marker is playing.
void UIStayResident::CheckAndShowNewAch() {
    bool bNew = MyRoleAchDataMgr::GetInstance()->HaveNewAchievement();
    SetVisible(_poToolsNew, bNew);
    SetVisible(_poAchieveNew, bNew);
    for (engine::Timeline* poTimeline : {_poToolsNewTimeline, _poAchieveNewTimeline}) {
        if (!poTimeline)
            continue;
        if (bNew) {
            poTimeline->play(poTimeline == _poToolsNewTimeline ? "ToolNEW" : "AchieveNEW", true);
        } else {
            poTimeline->pause();
        }
    }
}

void UIStayResident::CheckAndShowNewRole() {
    SetVisible(_poRoleNew, MyRoleAchDataMgr::GetInstance()->HaveNewOwnRole());
}

void UIStayResident::OnPlayClick() {
    ShowTool(false);
    MyGameStateMgr::GetInstance()->ChangGameState(GameState_Start);
    // Hidden after the state change, so the play layout ends up hidden whatever that change has
    // shown.
    SetVisible(_poPlayRoot, false);
    PlaySound(Sound_Play);
}

// Lets callers leave out a command when no panel is registered under the index. The miss is
// logged, and they still play their sound, so the button does not seem dead.
bool UIStayResident::HavePanel(int iUIIndex, const char* szWhat) const {
    if (MyUIMgr::GetInstance()->GetUI(iUIIndex))
        return true;
    MyDebug::Log(LogType_UI, "UIStayResident: the %s panel is not available yet", szWhat);
    return false;
}

void UIStayResident::ShowAchievement() {
    if (_poDelegate)
        _poDelegate->onAchievementClick();
    if (HavePanel(UIIndex_Achievement, "achievements")) {
        // The command carries the address of this local, so the panel has to read it before RunUI
        // returns.
        bool bShow = true;
        MyUIMgr::GetInstance()->RunUI(UIIndex_Achievement, UIRun_ShowAchievementPanel, &bShow);
    }
    PlaySound(Sound_Panel);
    // Checks both markers again once the panel command has returned, since TouchEventWait hides
    // the button's marker on the press without asking whether anything is still new.
    CheckAndShowNewAch();
}

void UIStayResident::ShowFriend() {
    if (_poDelegate)
        _poDelegate->onFriendClick();
    if (HavePanel(UIIndex_Friend, "friends")) {
        bool bShow = true;
        MyUIMgr::GetInstance()->RunUI(UIIndex_Friend, UIRun_ShowFriend, &bShow);
    }
    PlaySound(Sound_Panel);
}

// Opens the role panel for the tutorial in the same way as the menu button does, but without
// telling the delegate.
void UIStayResident::OnNewbieRoleOpenClick() {
    if (HavePanel(UIIndex_Role, "role")) {
        bool bShow = true;
        MyUIMgr::GetInstance()->RunUI(UIIndex_Role, UIRun_Show, &bShow);
    }
    PlaySound(Sound_Click);
}

void UIStayResident::SetLevel(int iLevel) {
    SetCounter(_poFloorText, iLevel, 9999);
}

// The count can reach 255 as an unsigned char, but the label stops at 99.
void UIStayResident::SetRoleNum(unsigned char ucRoleNum) {
    SetCounter(_poRoleNumText, ucRoleNum, 99);
}

void UIStayResident::SetCoin(int iCoin) {
    SetCounter(_poCoinText, iCoin, 999999);
}

void UIStayResident::SetDiamond(int iDiamond) {
    SetCounter(_poDiamondText, iDiamond, 9999);
}

// Sets a volume and makes the matching switch show it. The volume is applied even when the button
// is missing from the layout.
void UIStayResident::SetAudioVolume(AudioType eType, float fVolume) {
    // Only full volume counts as on. A stored 0.5 shows the off pictures but is still passed on as
    // 0.5, and the next tap on the switch raises it to 1.0.
    const bool bOn = fVolume == 1.0f;
    MyAudioDataMgr* poAudio = MyAudioDataMgr::GetInstance();
    if (eType == AudioType_Music) {
        if (_poMusicButton) {
            _poMusicButton->loadTextures(bOn ? _SZ_MUSIC_ON : _SZ_MUSIC_OFF,
                                         bOn ? _SZ_MUSIC_ON_PRESSED : _SZ_MUSIC_OFF_PRESSED, "");
        }
        poAudio->SetMusicVolume(fVolume);
    } else if (eType == AudioType_Effect) {
        if (_poSoundButton) {
            _poSoundButton->loadTextures(bOn ? _SZ_SOUND_ON : _SZ_SOUND_OFF,
                                         bOn ? _SZ_SOUND_ON_PRESSED : _SZ_SOUND_OFF_PRESSED, "");
        }
        poAudio->SetEffectVolume(fVolume);
    }
}

// Exchanges the normal picture only, which is enough because these buttons do not take touches.
void UIStayResident::SetSteering(const char* szLeft, const char* szRight) {
    if (_poOperatingLeft)
        _poOperatingLeft->loadTextureNormal(szLeft);
    if (_poOperatingRight)
        _poOperatingRight->loadTextureNormal(szRight);
}

// The event carries a pointer to an int. Left and right exclude each other, so both pictures are
// set each time, and an unknown value leaves them as they are.
void UIStayResident::OnEventControlChange(engine::EventCustom* poEvent) {
    const int* piControl = poEvent ? static_cast<const int*>(poEvent->getUserData()) : nullptr;
    if (!piControl)
        return;
    switch (*piControl) {
        case ControlType_Left:
            SetSteering(_SZ_LEFT_HELD, _SZ_RIGHT_NEUTRAL);
            break;
        case ControlType_Right:
            SetSteering(_SZ_LEFT_NEUTRAL, _SZ_RIGHT_HELD);
            break;
        case ControlType_None:
            SetSteering(_SZ_LEFT_NEUTRAL, _SZ_RIGHT_NEUTRAL);
            break;
        default:
            break;
    }
}

// The payload types are a contract with the senders: the level event points to an int, the role
// count event to an unsigned char. An event without data is ignored.
void UIStayResident::RegistEventDataUpdate() {
    RegistCustomEvent(_poLevelListener, EVENT_LEVEL_UPDATE, 5, [this](engine::EventCustom* poE) {
        if (poE && poE->getUserData())
            SetLevel(*static_cast<const int*>(poE->getUserData()));
    });
    RegistCustomEvent(_poRoleNumListener, EVENT_ROLE_NUM_UPDATE, 2,
                      [this](engine::EventCustom* poE) {
                          if (poE && poE->getUserData())
                              SetRoleNum(*static_cast<const unsigned char*>(poE->getUserData()));
                      });
    // Money events carry no amount that is used here. They mark the counter, and update fetches
    // the current value from the player data.
    RegistCustomEvent(_poCoinListener, EVENT_COIN_UPDATE, 5,
                      [this](engine::EventCustom*) { _bCoinDirty = true; });
    RegistCustomEvent(_poDiamondListener, EVENT_DIAMOND_UPDATE, 5,
                      [this](engine::EventCustom*) { _bDiamondDirty = true; });
    RegistCustomEvent(_poControlListener, EVENT_CONTROL_UPDATE, 3,
                      [this](engine::EventCustom* poE) { OnEventControlChange(poE); });
}

// The counterpart of RegistEventDataUpdate. A listener added there has to be added here too, or
// its callback would outlive the panel.
void UIStayResident::UnregistEventDataUpdate() {
    UnregistCustomEvent(_poLevelListener);
    UnregistCustomEvent(_poRoleNumListener);
    UnregistCustomEvent(_poCoinListener);
    UnregistCustomEvent(_poDiamondListener);
    UnregistCustomEvent(_poControlListener);
}

// Handles the menu, the play button and the OK of the summon screen. Pressing down only hides new
// markers; the action itself follows when the touch ends, and a cancelled touch does nothing more.
void UIStayResident::TouchEventWait(engine::Ref* poSender, engine::ui::TouchEventType eType) {
    if (eType == engine::ui::TouchEventType::Began) {
        // A marker that is not playing has nothing to hide. CheckAndShowNewAch decides later
        // whether it comes back.
        if (poSender == _poToolsButton && _poToolsNewTimeline && _poToolsNewTimeline->isPlaying()) {
            _poToolsNewTimeline->pause();
            SetVisible(_poToolsNew, false);
        } else if (poSender == _poAchieveButton) {
            SetVisible(_poAchieveNew, false);
            if (_poAchieveNewTimeline)
                _poAchieveNewTimeline->pause();
        }
        return;
    }
    if (!IsEnded(eType))
        return;
    if (poSender == _poRoleButton) {
        if (_poDelegate)
            _poDelegate->onRoleClick();
        if (HavePanel(UIIndex_Role, "role")) {
            bool bShow = true;
            MyUIMgr::GetInstance()->RunUI(UIIndex_Role, UIRun_Show, &bShow);
        }
        PlaySound(Sound_Click);
    } else if (poSender == _poLotteryButton) {
        OnSummonClick();
    } else if (poSender == _poToolsButton) {
        ShowToolWithAnimation();
    } else if (poSender == _poAchieveButton) {
        ShowAchievement();
        PlaySound(Sound_Click);
    } else if (poSender == _poRankingButton) {
        if (_poDelegate)
            _poDelegate->onLeaderBoardClick();
        if (HavePanel(UIIndex_LeaderBoard, "ranking")) {
            bool bShow = true;
            MyUIMgr::GetInstance()->RunUI(UIIndex_LeaderBoard, UIRun_ShowLeaderBoard, &bShow);
        }
        // Closes the tools menu without its animation, since the ranking takes its place on the
        // screen.
        ShowTool(false);
        PlaySound(Sound_Ranking);
    } else if (poSender == _poMusicButton) {
        // Switches between full and silent only; a value in between becomes full on the first tap.
        _fMusicVolume = _fMusicVolume == 1.0f ? 0.0f : 1.0f;
        SetAudioVolume(AudioType_Music, _fMusicVolume);
        PlaySound(Sound_Click);
    } else if (poSender == _poSoundButton) {
        _fEffectVolume = _fEffectVolume == 1.0f ? 0.0f : 1.0f;
        SetAudioVolume(AudioType_Effect, _fEffectVolume);
        // Played after the new volume is set, so the click already follows the new setting.
        PlaySound(Sound_Click);
    } else if (poSender == _poFBFriendsButton) {
        ShowFriend();
        PlaySound(Sound_Click);
    } else if (poSender == _poGamerButton) {
        engine::Device::getInstance().openUrl(_SZ_FAN_PAGE_URL);
    } else if (poSender == _poPlayButton) {
        OnPlayClick();
    } else if (_poSummonOK && poSender == _poSummonOK) {
        // A summon from the tutorial has to move it on once the player has seen the role. The flag
        // is cleared right after, so a later ordinary summon does not repeat the step.
        if (_bNewbieSummon) {
            MyUIMgr::GetInstance()->RunUI(UIIndex_Newbie, UIRun_NewbieShowStep,
                                          &_iNewbieSummonStep);
            _bNewbieSummon = false;
        }
        SetVisible(_poSummonRoot, false);
        PlaySound(Sound_Click);
    }
}

// Handles the pause button and the three choices of the pause panel. _iPauseAction is 0 while no
// choice is being carried out, 1 for resume, 2 for replay and 3 for home.
void UIStayResident::TouchEventGame(engine::Ref* poSender, engine::ui::TouchEventType eType) {
    if (!IsEnded(eType))
        return;
    if (poSender == _poPauseButton) {
        // Only a run in progress pauses: a pause in the death delay or over the results would
        // resume into a run that never ends.
        if (MyGameStateMgr::GetInstance()->GetGameState() != GameState_Play)
            return;
        SetVisible(_poPauseRoot, true);
        // While the panel is open the dimming layer takes the touches, so they do not steer the
        // run behind it.
        if (_poPauseDim)
            _poPauseDim->setTouchEnabled(true);
        if (_poPauseTimeline)
            _poPauseTimeline->play("Open", false);
        PlaySound(Sound_Open);
        MyGameStateMgr::GetInstance()->ChangGameState(GameState_Pause);
        return;
    }
    // The pause choices count once per opening: a second tap while it closes does nothing.
    if (_iPauseAction != 0)
        return;
    // The run goes on (or starts again) while the panel closes: touches go to the steering.
    if ((poSender == _poResumeButton || poSender == _poReplayButton || poSender == _poHomeButton) &&
        _poPauseDim) {
        _poPauseDim->setTouchEnabled(false);
    }
    if (poSender == _poResumeButton) {
        _iPauseAction = 1;
        if (_poPauseTimeline)
            _poPauseTimeline->play("Resume", false);
        PlaySound(Sound_Close);
        // Resuming changes the state at once and does not wait for the clip to end.
        MyGameStateMgr::GetInstance()->ChangGameState(GameState_Resume);
    } else if (poSender == _poReplayButton || poSender == _poHomeButton) {
        // Only the choice is stored here. For replay the path is: 2 is set, the "Close" clip runs,
        // its "ChangeState" event restarts the game, and the last frame hides the panel and sets
        // the value back to 0.
        _iPauseAction = poSender == _poReplayButton ? 2 : 3;
        if (_poPauseTimeline)
            _poPauseTimeline->play("Close", false);
        PlaySound(Sound_Close);
    }
}

// Shared by the pause and the summon timelines, which is why the event name decides what to do.
void UIStayResident::onFrameEvent(const engine::FrameEventDef& roEvent) {
    if (roEvent.name == "RoleLightStart") {
        // The summoned figure is black until this moment of the clip; white gives it its own
        // colours. The pointer is null when no figure could be built.
        if (_poSummonRole)
            _poSummonRole->setColor(engine::Color3B(255, 255, 255));
    } else if (roEvent.name == "ChangeState") {
        MyGameStateMgr* poState = MyGameStateMgr::GetInstance();
        if (_iPauseAction == 2) {
            // A replay passes through the waiting state before it starts again, so the same steps
            // as for home run first. Resume has already changed its state and needs nothing here.
            poState->ChangGameState(GameState_Wait);
            poState->ChangGameState(GameState_Start);
        } else if (_iPauseAction == 3) {
            poState->ChangGameState(GameState_Wait);
        }
    }
}

void UIStayResident::PauseLastFrame() {
    // The end of the opening clip comes through here as well. No choice has been made by then, so
    // the panel has to stay visible.
    if (_iPauseAction == 0)
        return;
    SetVisible(_poPauseRoot, false);
    _iPauseAction = 0;
}

// Builds both summon layouts on the first request, from the menu or the tutorial, and returns at
// once on later calls.
void UIStayResident::InitSummonUI() {
    if (_bSummonUIReady)
        return;
    _bNewbieSummon = false;
    MyTextDataMgr* poTexts = MyTextDataMgr::GetInstance();

    _poSummonMSRoot = LoadLayoutAsChild(this, "SummonMS.csb", "UI_SummonMS");
    _poEnoughMoney = FindQuietly<engine::Node>(_poSummonMSRoot, "EnoughMoney");
    _poSummonYes = FindQuietly<engine::ui::Widget>(_poSummonMSRoot, "SummonMS_Y");
    _poSummonNo = FindQuietly<engine::ui::Widget>(_poSummonMSRoot, "SummonMS_N");
    _poNotEnoughMoney = FindQuietly<engine::Node>(_poSummonMSRoot, "NotEnoughMoney");
    _poNotEnoughYes = FindQuietly<engine::ui::Widget>(_poSummonMSRoot, "NotEnoughMoney_Y");
    _poNotEnoughNo = FindQuietly<engine::ui::Widget>(_poSummonMSRoot, "NotEnoughMoney_N");
    for (engine::ui::Widget* poWidget :
         {_poSummonYes, _poSummonNo, _poNotEnoughYes, _poNotEnoughNo}) {
        if (poWidget) {
            poWidget->addTouchEventListener(
                [this](engine::Ref* poSender, engine::ui::TouchEventType eType) {
                    TouchEventSummon(poSender, eType);
                });
        }
    }
    SetVisible(_poEnoughMoney, false);
    SetVisible(_poNotEnoughMoney, false);
    struct Message {
        const char* szName;
        int iText;
    };
    // Pairs each label with its row in the text table, so both get the same font and size in one
    // place.
    for (const Message& roMessage : {Message{"SummonMS_MS", _TEXT_SUMMON_ASK},
                                     Message{"NotEnoughMoney_MS", _TEXT_SUMMON_SHORT}}) {
        if (auto* poText = FindQuietly<engine::ui::Text>(_poSummonMSRoot, roMessage.szName)) {
            poText->setFontName("DFFN_Y8.TTC");
            poText->setFontSize(24);
            poText->setString(poTexts->GetData(roMessage.iText)->strText);
        }
    }

    _poSummonRoot = LoadLayoutAsChild(this, "Summon_TW.csb", "UI_Summon_TW");
    _poSummonHolder = FindQuietly<engine::Node>(_poSummonRoot, "Summon_Array_Lead_2");
    _poSummonOK = FindQuietly<engine::ui::Widget>(_poSummonRoot, "Summon_OK");
    // OK goes to the menu handler, not to TouchEventSummon, which serves only the two message
    // boxes.
    Attach(_poSummonOK, true);
    _poSummonTimeline = RunTimeline("Summon_TW.csb");
    if (_poSummonTimeline) {
        _poSummonTimeline->setFrameEventCallFunc(
            [this](const engine::FrameEventDef& roEvent) { onFrameEvent(roEvent); });
    }
    SetVisible(_poSummonRoot, false);
    _bSummonUIReady = true;
}

// The question appears without looking at the coins, despite the node's name; whether they are
// enough is checked when the player agrees.
void UIStayResident::OnSummonClick() {
    InitSummonUI();
    SetVisible(_poEnoughMoney, true);
    PlaySound(Sound_Click);
}

// Carries out a paid summon. The checks come first, then the payment, the new ownership and the
// reveal, and last the upload, so it starts after the local changes are made.
void UIStayResident::TouchEventSummon(engine::Ref* poSender, engine::ui::TouchEventType eType) {
    if (!IsEnded(eType))
        return;
    if (poSender == _poSummonYes) {
        SetVisible(_poEnoughMoney, false);
        MyPlayerDataMgr* poPlayer = MyPlayerDataMgr::GetInstance();
        // The same as having less than the price: with exactly _SUMMON_PRICE coins the summon goes
        // ahead and leaves 0.
        if (poPlayer->_iCoin <= _SUMMON_PRICE - 1) {
            SetVisible(_poNotEnoughMoney, true);
            return;
        }
        // The coins go only for a draw that yields a role.
        unsigned short usRoleID = MyRoleDataMgr::GetInstance()->GetRandomRoleID();
        // Id 0 stands for a draw without a role. The method ends before the payment, so the player
        // loses nothing.
        if (usRoleID == 0)
            return;
        poPlayer->AddCoin(-_SUMMON_PRICE);
        poPlayer->SaveData();
        MyRoleAchDataMgr::GetInstance()->AddOwnRole(usRoleID, NewRole_Summon);
        // The figure has to be in place before the clip starts, because a frame event of that clip
        // lights it up.
        Summon(usRoleID);
        if (_poSummonTimeline)
            _poSummonTimeline->play("animation0", false);
        PlaySound(Sound_Summon);
        CheckAndShowNewRole();
        MyChartsMgr::GetInstance()->UploadLocalData();
    } else if (poSender == _poSummonNo) {
        SetVisible(_poEnoughMoney, false);
    } else if (poSender == _poNotEnoughYes || poSender == _poNotEnoughNo) {
        SetVisible(_poNotEnoughMoney, false);
    }
}

// Puts the figure of the given role into the reveal screen and shows the screen. Ownership, sound
// and the reveal clip are left to the callers.
void UIStayResident::Summon(int iRoleID) {
    // The old figure is removed together with the holder's children, so the pointer must not
    // outlast it: onFrameEvent would otherwise colour a node that is gone.
    _poSummonRole = nullptr;
    if (_poSummonHolder) {
        // The previous figure's timeline runs on the holder, not on the figure, so removing the
        // children alone would leave it running.
        _poSummonHolder->stopAllActions();
        _poSummonHolder->removeAllChildrenWithCleanup(true);
    }
    RoleData* poRole = MyRoleDataMgr::GetInstance()->GetData(static_cast<unsigned short>(iRoleID));
    engine::Node* poFigure = poRole && !poRole->strPath.empty()
                                 ? engine::LayoutReader::createNode(poRole->strPath)
                                 : nullptr;
    // A figure that cannot be built is left out; the reveal screen still shows.
    if (poFigure && _poSummonHolder) {
        _poSummonRole = poFigure;
        poFigure->setPosition(48.0f, 0.0f);
        _poSummonHolder->addChild(poFigure);
        // Starts as a black outline, which the "RoleLightStart" event of the reveal clip later
        // lights up.
        poFigure->setColor(engine::Color3B(0, 0, 0));
        if (engine::Timeline* poTimeline = engine::LayoutReader::createTimeline(poRole->strPath)) {
            _poSummonHolder->runAction(poTimeline);
            poTimeline->play("Stand", true);
        }
    } else {
        MyDebug::Log(LogType_UI, "UIStayResident::Summon no figure for role %d", iRoleID);
    }
    SetVisible(_poSummonRoot, true);
}

// The tutorial's summon costs no coins and gives a fixed role. It skips the question and goes
// straight to the reveal.
void UIStayResident::OnNewbieSummonYesClick() {
    InitSummonUI();
    SetVisible(_poEnoughMoney, false);
    // Set after InitSummonUI, because the first run of that method resets the flag. It makes the
    // OK button report back to the tutorial.
    _bNewbieSummon = true;
    MyRoleAchDataMgr::GetInstance()->AddOwnRole(MySetUp::_NEWBIE_SUMMON_ROLE_ID, NewRole_Unlock);
    Summon(MySetUp::_NEWBIE_SUMMON_ROLE_ID);
    if (_poSummonTimeline)
        _poSummonTimeline->play("animation0", false);
    PlaySound(Sound_Summon);
    CheckAndShowNewRole();
}

namespace {

const char* const _SZ_LOGIN_GET_LAYOUT = "LogInGet.csb";
const char* const _SZ_LG_FONT = "DFFN_Y8.TTC";
const int _TEXT_LG_MESSAGE = 30;
const int _TEXT_LG_INVITE = 35;
const int _TEXT_LG_SHARE = 36;
const char* const _SZ_LG_STORE_URL =
    "https://play.google.com/store/apps/details?id=org.cryptrail.app";
const char* const _SZ_LG_PICTURE_BASE = "https://cryptrail.org/share/daily";
const char* const _SZ_YES_NORMAL = "Resource/UI/Yes-00.png";
const char* const _SZ_YES_PRESSED = "Resource/UI/Yes-01.png";
const char* const _SZ_YES_DISABLED = "Resource/UI/Yes-02.png";

void SetTableText(engine::ui::Text* poText, int iTextID) {
    if (!poText)
        return;
    poText->setString(MyTextDataMgr::GetInstance()->GetData(iTextID)->strText);
    poText->setFontSize(24);
    poText->setFontName(_SZ_LG_FONT);
}

}  // namespace

// Prepares the daily dialog and leaves it hidden. The dialog is optional: without its layout the
// method returns early, and init does not count that as a failure.
void UIStayResident::InitLoginGetUI() {
    // The box starts as ticked, which goes with a Yes button that can be pressed; each tap on the
    // box changes both together.
    _bLGChecked = true;
    _eLoginGetType = LoginGetInvite;
    _bInviteListOpen = false;
    _poLoginGetRoot = LoadLayoutAsChild(this, _SZ_LOGIN_GET_LAYOUT, "UI_LogInGet");
    if (!_poLoginGetRoot)
        return;
    auto onTouch = [this](engine::Ref* poSender, engine::ui::TouchEventType eType) {
        TouchEventLoginGet(poSender, eType);
    };
    _poLGYes = FindQuietly<engine::ui::Button>(_poLoginGetRoot, "LogInGet_Y");
    _poLGNo = FindQuietly<engine::ui::Widget>(_poLoginGetRoot, "LogInGet_N");
    _poLGClose = FindQuietly<engine::ui::Widget>(_poLoginGetRoot, "LogInGet_Close");
    _poLGCheck = FindQuietly<engine::ui::Widget>(_poLoginGetRoot, "LogInGet_Check");
    _poInviteButton = FindQuietly<engine::ui::Widget>(_poLoginGetRoot, "InvitingFriendsButton");
    for (engine::ui::Widget* poWidget : {static_cast<engine::ui::Widget*>(_poLGYes), _poLGNo,
                                         _poLGClose, _poLGCheck, _poInviteButton}) {
        if (poWidget)
            poWidget->addTouchEventListener(onTouch);
    }
    SetTableText(FindQuietly<engine::ui::Text>(_poLoginGetRoot, "LogInGet_MS"), _TEXT_LG_MESSAGE);
    _poLGShareText = FindQuietly<engine::ui::Text>(_poLoginGetRoot, "LogInGet_Share");
    _poInviteList = _poLoginGetRoot->findDescendantByName("InvitingFriends");
    SetVisible(_poInviteList, false);
    for (int i = 0; i < _INVITE_ROWS; ++i) {
        // The layout counts its rows from 1 and the arrays from 0, so "FriendsName_1" belongs to
        // index 0.
        std::string strRow = std::to_string(i + 1);
        _apoFriendName[i] =
            FindQuietly<engine::ui::Text>(_poLoginGetRoot, ("FriendsName_" + strRow).c_str());
        _apoFriendCheck[i] =
            FindQuietly<engine::ui::CheckBox>(_poLoginGetRoot, ("FriendsCheck_" + strRow).c_str());
        if (_apoFriendCheck[i]) {
            _apoFriendCheck[i]->addEventListener(
                [this](engine::Ref* poSender, engine::ui::CheckBoxEventType eType) {
                    TouchEventLGCheckBox(poSender, eType);
                });
        }
    }
    _poLoginGetRoot->setVisible(false);
}

// Decides whether today's offer is due and which one it is. A player without a name gets none.
void UIStayResident::CheckLoginGet() {
    MyPlayerDataMgr* poPlayer = MyPlayerDataMgr::GetInstance();
    if (poPlayer->_szName[0] == '\0')
        return;
    std::int64_t lNow = engine::Device::getInstance().getCurrentTime();
    int iLast = poPlayer->_uLastLoginGetTime;
    if (iLast < 0)
        return;  // never offered
    // The day of the year alone counts: the same day a year later offers nothing.
    if (engine::Device::getDayOfYear(iLast) == engine::Device::getDayOfYear(lNow))
        return;
    // Remainders 3 to 9 choose the invitation, so a player with a Facebook id gets it in about
    // seven of ten cases and the share offer otherwise. Without an id it is always the share
    // offer.
    if (poPlayer->_szFBID[0] != '\0' && lrand48() % 10 > 2) {
        _eLoginGetType = LoginGetInvite;
        MyFBMgr::GetInstance()->FBGetInvitableFriends();
        // The friends are not known yet, so nothing is shown here; update opens the dialog once
        // the list is ready and the menu is on screen.
        _bWaitInvitableFriends = true;
    } else {
        _eLoginGetType = LoginGetShare;
        SwithLoginGetUI(LoginGetShare);
        ShowLoginGetUI(true);
    }
    // The day is used up as soon as an offer is chosen, even if the invitation is still waiting
    // for its friends, so returning to the menu does not draw again today.
    poPlayer->_uLastLoginGetTime = static_cast<int>(lNow);
    poPlayer->SaveData();
}

// Sets the type that TouchEventLoginGet later reads to tell inviting from sharing. Leaving the
// invitation also closes its friend list, which has no meaning for a share.
void UIStayResident::SwithLoginGetUI(LoginGetUIType eType) {
    _eLoginGetType = eType;
    SetVisible(_poInviteButton, eType == LoginGetInvite);
    if (eType != LoginGetInvite) {
        _bInviteListOpen = false;
        SetVisible(_poInviteList, false);
    }
    SetTableText(_poLGShareText, eType == LoginGetInvite ? _TEXT_LG_INVITE : _TEXT_LG_SHARE);
}

void UIStayResident::ShowLoginGetUI(bool bShow) {
    if (bShow && _eLoginGetType == LoginGetInvite) {
        // The rows are filled in the order of this map, and InviteFriends counts through
        // _mapInviteSelect to find the ids again, so both have to run in the same order.
        const std::map<std::string, std::string>& roSelect =
            MyFBMgr::GetInstance()->GenerateRandomInviteFriends();
        if (roSelect.empty()) {
            // With nobody to invite, the dialog still opens, but as a share offer.
            SwithLoginGetUI(LoginGetShare);
        } else {
            int iRow = 0;
            for (const auto& roEntry : roSelect) {
                if (iRow == _INVITE_ROWS)
                    break;
                if (_apoFriendName[iRow])
                    _apoFriendName[iRow]->setString(roEntry.second);
                ++iRow;
            }
            // Rows beyond the last friend are emptied and unticked. With two friends, the clearing
            // starts at index 2, so no name or tick from an earlier offer remains there.
            for (; iRow < _INVITE_ROWS; ++iRow) {
                if (_apoFriendName[iRow])
                    _apoFriendName[iRow]->setString("");
                if (_apoFriendCheck[iRow])
                    _apoFriendCheck[iRow]->setSelected(false);
            }
        }
    }
    SetVisible(_poLoginGetRoot, bShow);
}

// The disabled look uses one picture for both states, so a press changes nothing on screen, and
// setEnabled keeps the button from reacting.
void UIStayResident::EnableLGYesButton(bool bEnable) {
    if (!_poLGYes)
        return;
    if (bEnable) {
        _poLGYes->loadTextureNormal(_SZ_YES_NORMAL);
        _poLGYes->loadTexturePressed(_SZ_YES_PRESSED);
    } else {
        _poLGYes->loadTextureNormal(_SZ_YES_DISABLED);
        _poLGYes->loadTexturePressed(_SZ_YES_DISABLED);
    }
    _poLGYes->setEnabled(bEnable);
}

// Yes acts by the current offer type, and No and Close both just hide the dialog. The invite
// button folds the friend list in and out.
void UIStayResident::TouchEventLoginGet(engine::Ref* poSender, engine::ui::TouchEventType eType) {
    if (!IsEnded(eType))
        return;
    if (poSender == _poLGYes) {
        if (_eLoginGetType == LoginGetInvite) {
            InviteFriends();
        } else {
            ShareToFB();
        }
    } else if (poSender == _poLGNo || poSender == _poLGClose) {
        SetVisible(_poLoginGetRoot, false);
    } else if (poSender == _poInviteButton) {
        _bInviteListOpen = !_bInviteListOpen;
        SetVisible(_poInviteList, _bInviteListOpen);
    } else if (poSender == _poLGCheck) {
        _bLGChecked = !_bLGChecked;
        EnableLGYesButton(_bLGChecked);
    }
}

// Looks at the whole set of rows instead of the one that changed, so unticking one friend keeps
// Yes available while another is still ticked.
void UIStayResident::TouchEventLGCheckBox(engine::Ref*, engine::ui::CheckBoxEventType) {
    bool bAny = false;
    for (engine::ui::CheckBox* poCheck : _apoFriendCheck)
        bAny = bAny || (poCheck && poCheck->isSelected());
    EnableLGYesButton(bAny);
}

// Collects the ids of the ticked rows. The row number advances for each friend, ticked or not, so
// ticks at rows 0 and 2 yield the first and the third id of the map.
void UIStayResident::InviteFriends() {
    std::vector<std::string> vecInviteIds;
    int iRow = 0;
    for (const auto& roEntry : MyFBMgr::GetInstance()->_mapInviteSelect) {
        if (iRow == _INVITE_ROWS)
            break;  // only the rows shown can be chosen
        if (_apoFriendCheck[iRow] && _apoFriendCheck[iRow]->isSelected())
            vecInviteIds.push_back(roEntry.first);
        ++iRow;
    }
    // With nobody chosen the plug-in is not asked and the dialog stays open.
    MyFBMgr::GetInstance()->FBInviteFriends(vecInviteIds);
}

// Shares the text of the daily message with one of five pictures. The dialog closes right away,
// while the reward waits for the result in onShareCompleted.
void UIStayResident::ShareToFB() {
    char szText[260];
    CopyBoundedText(szText,
                    MyTextDataMgr::GetInstance()->GetData(_TEXT_LG_MESSAGE)->strText.c_str());
    char szPicture[260];
    // The picture number runs from 1 to 5: a random value of 7 leaves 2 and picks picture 3.
    std::snprintf(szPicture, sizeof(szPicture), "%s%d%s", _SZ_LG_PICTURE_BASE,
                  static_cast<int>(lrand48() % 5) + 1, ".jpg");
    // Set before the share begins, so the index is in place by the time a result comes back as
    // UIRun_ShareResult.
    MyUIMgr::GetInstance()->_iShareUIIndex = UIIndex_StayResident;
    MyFBMgr::GetInstance()->FBShare(_SZ_LG_STORE_URL, MyFBMgr::_SZ_TITLE, szText, szPicture);
    SetVisible(_poLoginGetRoot, false);
}

// Pays one diamond for a finished share and counts it towards the share achievement. It is called
// from update, after UIRun_ShareResult has raised the flag.
void UIStayResident::onShareCompleted() {
    MyPlayerDataMgr* poPlayer = MyPlayerDataMgr::GetInstance();
    poPlayer->AddDiamond(1);
    poPlayer->SaveData();
    MyRoleAchDataMgr* poRoleAch = MyRoleAchDataMgr::GetInstance();
    // Has to come before the search for new roles below, so that a role gained through this
    // achievement is revealed right away.
    poRoleAch->UpdateAchievement(AchType_Share, 1);
    poRoleAch->SaveData();
    std::vector<ShowNewRoleData> vecNewRole;
    if (poRoleAch->GetNewOwnRole(vecNewRole))
        MyUIMgr::GetInstance()->RunUI(UIIndex_NewRole, UIRun_ShowNewRole, &vecNewRole);
    // Local data is uploaded only for a player with a cloud id; the saves above happen either way.
    if (poPlayer->_szCloudID[0] != '\0')
        MyChartsMgr::GetInstance()->UploadLocalData();
    SetVisible(_poLoginGetRoot, false);
}
