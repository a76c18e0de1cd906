/*
 * Leads a new player through the Facebook link offer, the name and consent dialog, the numbered
 * teaching steps and a closing share offer. Each stage is a layout or node that is shown and
 * hidden, and the buttons drive the change from one to the next. OnStepPressed is the script of
 * the tutorial: it hides the pressed step, sends commands to the other panels and usually shows
 * the next step. Where the tutorial has to wait for another panel, the next step arrives through
 * RunUI instead. Link results are also taken in by RunUI, but acted on in update.
 */
#include "Classes/UI/UINewbie.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "Classes/Data/MyPlayerDataMgr.h"
#include "Classes/Data/MyRoleAchDataMgr.h"
#include "Classes/Data/MyTextDataMgr.h"
#include "Classes/Frame/MyDebug.h"
#include "Classes/Platform/MyChartsMgr.h"
#include "Classes/Platform/MyFBMgr.h"
#include "Classes/Platform/ParsePlayerData.h"
#include "Classes/Platform/ParsePlayerRoleAchData.h"
#include "Classes/Platform/Utf8Text.h"
#include "Classes/UI/MyUIMgr.h"
#include "Classes/UI/UILayoutHelper.h"
#include "engine/layout/LayoutReader.h"
#include "engine/layout/Timeline.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextField.h"

namespace {

const char* const _SZ_OWNER = "UINewbie";
const char* const _SZ_TEACHING_LAYOUT = "Teaching_TW.csb";
const char* const _SZ_FB_LAYOUT = "LogInFBMessage.csb";
const char* const _SZ_ACCOUNT_LAYOUT = "Account.csb";
const char* const _SZ_GUIDE_FILE = "Anim/Role/Drusk/drusk_07.csb";
// The number is padded to two digits: role 3 loads drusk_03.csb.
const char* const _SZ_DEMO_FILE = "Anim/Role/Drusk/drusk_%02d.csb";
const char* const _SZ_STORE_URL = "https://play.google.com/store/apps/details?id=org.cryptrail.app";
const char* const _SZ_PICTURE_BASE = "https://cryptrail.org/share/promo";
const float _F_TEXT_SIZE = 24.0f;
// Light on the dark dialogs, dark ink on the guide's parchment bubbles.
const engine::Color4B _O_TEXT_COLOR(236, 228, 205, 255);
// Used by SetStepText for the step bubbles; the two dialogs take the light colour.
const engine::Color4B _O_STEP_TEXT_COLOR(59, 42, 28, 255);
// Text table rows. The rows from 0 upwards belong to the steps, step n using row n - 1.
const int _TEXT_FB_PROMPT = 29;
const int _TEXT_ACCOUNT = 31;
const int _TEXT_ACCOUNT_SHARE = 36;
// The guide's resting place inside its holder. Some steps move it down, and a later one brings it
// back here.
const float _F_GUIDE_X = 100.0f;
const float _F_GUIDE_Y = 90.0f;

// Starts at 1 because the values also arrive as numbers in the hint command; ShowGuide subtracts
// one to index the names below, which must stay in the same order.
enum GuideAnim : int { GuideAnim_Stand = 1, GuideAnim_Run = 2, GuideAnim_Fly = 3 };
const char* const _ASZ_GUIDE_ANIM[] = {"Stand", "Run", "Fly"};

// Steps whose button carries "_Button" (they press a button of another panel) and the one step
// whose node and button carry other names.
bool IsButtonStep(int iStep) {
    // Decides the ending of the button's name in the layout: step 9 looks for Teaching_MS9_Button,
    // step 8 for Teaching_MS8_Next.
    switch (iStep) {
        case 9:
        case 10:
        case 11:
        case 17:
        case 18:
        case 21:
        case 22:
            return true;
        default:
            return false;
    }
}

}  // namespace

// Returns an autoreleased panel, or null when a required layout or widget is missing.
UINewbie* UINewbie::create() {
    auto* poPanel = new UINewbie();
    if (!poPanel->init()) {
        delete poPanel;
        return nullptr;
    }
    poPanel->autorelease();
    return poPanel;
}

// InitTeaching has to come first, because the steps, the demonstration roles and the guide are all
// looked up under the root it loads. The roles, the guide and the teaching animation are
// decoration: without them the panel still works, so their absence doesn't fail init.
bool UINewbie::init() {
    if (!UIBase::init())
        return false;
    SetUIIndex(UIIndex_Newbie);
    if (!InitTeaching() || !InitSteps() || !InitFBPrompt() || !InitAccount())
        return false;
    InitDemoRoles();
    InitGuide();
    _poTeachingTimeline = engine::LayoutReader::createTimeline(_SZ_TEACHING_LAYOUT);
    if (_poTeachingTimeline) {
        // The layout's animation carries named events, and OnFrameEvent uses them to switch the
        // demonstration roles in time with it.
        _poTeachingTimeline->setFrameEventCallFunc(
            [this](const engine::FrameEventDef& roEvent) { OnFrameEvent(roEvent); });
        runAction(_poTeachingTimeline);
        PlayTeaching("Teaching_Idle");
    }
    // A player whose Facebook account is already known skips the link offer.
    const bool bLinked = MyPlayerDataMgr::GetInstance()->_szFBID[0] != '\0';
    // Just one of the two is visible at the start. For an unlinked player the teaching root stays
    // hidden until the offer is declined or a link result without a cloud profile comes in.
    _poFBPrompt->setVisible(!bLinked);
    _poTeachingRoot->setVisible(bLinked);
    scheduleUpdate();
    return true;
}

// Loads the teaching layout and prepares the name dialog. All four widgets are required, as later
// code uses them untested.
bool UINewbie::InitTeaching() {
    _poTeachingRoot = UILayoutHelper::LoadLayout(this, _SZ_TEACHING_LAYOUT, "UI_Teaching_TW");
    if (!_poTeachingRoot)
        return false;
    using UILayoutHelper::Find;
    _poNameDialog = Find<engine::Node>(_poTeachingRoot, "Teaching_EnterName", _SZ_OWNER);
    _poNameField =
        Find<engine::ui::TextField>(_poTeachingRoot, "Teaching_EnterName_Name", _SZ_OWNER);
    _poNameOK = Find<engine::ui::Widget>(_poTeachingRoot, "Teaching_EnterName_OK", _SZ_OWNER);
    _poConsentBox = Find<engine::ui::CheckBox>(_poTeachingRoot, "CheckBox_1", _SZ_OWNER);
    if (!_poNameDialog || !_poNameField || !_poNameOK || !_poConsentBox)
        return false;
    _poNameField->setString("");
    // The save keeps 16 bytes: typing stops at the last whole character that fits.
    _poNameField->setMaxBytes(_NAME_MAX_BYTES);
    auto fnTouch = [this](engine::Ref* poSender, engine::ui::TouchEventType eType) {
        TouchEvent(poSender, eType);
    };
    _poNameOK->addTouchEventListener(fnTouch);
    _poConsentBox->addTouchEventListener(fnTouch);
    // Box, flag and OK button start in agreement: nothing ticked, no consent, button off.
    // TouchEvent keeps the three together from then on.
    _poConsentBox->setSelected(false);
    _bConsent = false;
    EnableOK(false);
    return true;
}

// Collects node, button and text of each step under index step - 1 and hides the nodes. A single
// missing widget fails the whole panel, which lets ShowStep and OnStepPressed use the arrays
// without null tests.
bool UINewbie::InitSteps() {
    using UILayoutHelper::Find;
    char szNode[48];
    char szButton[48];
    char szText[48];
    for (int iStep = 1; iStep <= _STEP_COUNT; ++iStep) {
        // Only node and button of step 6 have names of their own; its text follows the common
        // pattern, Teaching_MS6_MS.
        if (iStep == 6) {
            std::snprintf(szNode, sizeof(szNode), "Teaching_Operating6");
            std::snprintf(szButton, sizeof(szButton), "Teaching_Operating_Next");
        } else {
            std::snprintf(szNode, sizeof(szNode), "Teaching_MS%d", iStep);
            std::snprintf(szButton, sizeof(szButton), "Teaching_MS%d%s", iStep,
                          IsButtonStep(iStep) ? "_Button" : "_Next");
        }
        std::snprintf(szText, sizeof(szText), "Teaching_MS%d_MS", iStep);
        const int i = iStep - 1;
        _apoStep[i] = Find<engine::Node>(_poTeachingRoot, szNode, _SZ_OWNER);
        _apoStepButton[i] = Find<engine::ui::Widget>(_poTeachingRoot, szButton, _SZ_OWNER);
        _apoStepText[i] = Find<engine::ui::Text>(_poTeachingRoot, szText, _SZ_OWNER);
        if (!_apoStep[i] || !_apoStepButton[i] || !_apoStepText[i])
            return false;
        _apoStep[i]->setVisible(false);
        _apoStepButton[i]->addTouchEventListener(
            [this](engine::Ref* poSender, engine::ui::TouchEventType eType) {
                TouchEvent(poSender, eType);
            });
    }
    return true;
}

// Puts a playing figure into each holder of the pictured game screen and keeps its timeline for
// OnFrameEvent. A role that can't be built is logged and skipped, and the others still appear.
void UINewbie::InitDemoRoles() {
    engine::Node* poScreen = _poTeachingRoot->findDescendantByName("Teaching_GameScreen");
    if (!poScreen) {
        UILayoutHelper::LogMissing(_SZ_OWNER, "Teaching_GameScreen");
        return;
    }
    char szName[32];
    char szFile[64];
    for (int n = 1; n <= _DEMO_ROLE_COUNT; ++n) {
        std::snprintf(szName, sizeof(szName), "GameScreen_Role_%d", n);
        std::snprintf(szFile, sizeof(szFile), _SZ_DEMO_FILE, n);
        engine::Node* poHolder = poScreen->findDescendantByName(szName);
        engine::Node* poFigure = engine::LayoutReader::createNode(szFile);
        engine::Timeline* poTimeline = engine::LayoutReader::createTimeline(szFile);
        if (!poHolder || !poFigure || !poTimeline) {
            MyDebug::Log(LogType_UI, "[Error] UINewbie has no demonstration role %d", n);
            continue;
        }
        poFigure->setPosition(engine::Vec2(0, 0));
        poHolder->addChild(poFigure);
        // Each figure's timeline runs on the figure itself, so five of them do not fight over
        // one target.
        poFigure->runAction(poTimeline);
        poTimeline->play("Stand", true);
        _apoDemoTimeline[n - 1] = poTimeline;
    }
}

// Places the guide hidden; ShowGuide makes it visible with the first step.
void UINewbie::InitGuide() {
    engine::Node* poHolder = _poTeachingRoot->findDescendantByName("Teaching_Role");
    _poGuide = engine::LayoutReader::createNode(_SZ_GUIDE_FILE);
    _poGuideTimeline = engine::LayoutReader::createTimeline(_SZ_GUIDE_FILE);
    if (!poHolder || !_poGuide || !_poGuideTimeline) {
        MyDebug::Log(LogType_UI, "[Error] UINewbie has no guide %s", _SZ_GUIDE_FILE);
        // Both pointers are cleared together even if only one part failed. The other methods test
        // _poGuide alone before using the timeline, so the two must be null or set as a pair.
        _poGuide = nullptr;
        _poGuideTimeline = nullptr;
        return;
    }
    _poGuide->setPosition(engine::Vec2(_F_GUIDE_X, _F_GUIDE_Y));
    _poGuide->setVisible(false);
    poHolder->addChild(_poGuide);
    _poGuide->runAction(_poGuideTimeline);
    _poGuideTimeline->play("Stand", true);
}

// Prepares the offer to link a Facebook account. Whether it is shown is decided at the end of
// init.
bool UINewbie::InitFBPrompt() {
    _poFBPrompt = UILayoutHelper::LoadLayout(this, _SZ_FB_LAYOUT, "UI_LogInFBMessage");
    if (!_poFBPrompt)
        return false;
    using UILayoutHelper::Find;
    _poFBYes = Find<engine::ui::Widget>(_poFBPrompt, "LogInFBMessage_Y", _SZ_OWNER);
    _poFBNo = Find<engine::ui::Widget>(_poFBPrompt, "LogInFBMessage_N", _SZ_OWNER);
    auto* poText = Find<engine::ui::Text>(_poFBPrompt, "LogInFBMessage_MS", _SZ_OWNER);
    if (!_poFBYes || !_poFBNo || !poText)
        return false;
    auto fnTouch = [this](engine::Ref* poSender, engine::ui::TouchEventType eType) {
        TouchEventFBLogin(poSender, eType);
    };
    _poFBYes->addTouchEventListener(fnTouch);
    _poFBNo->addTouchEventListener(fnTouch);
    SetRowText(poText, _TEXT_FB_PROMPT, _O_TEXT_COLOR);
    return true;
}

// Prepares the share offer that closes the tutorial. It stays hidden until the button of step 26
// is pressed.
bool UINewbie::InitAccount() {
    _poAccount = UILayoutHelper::LoadLayout(this, _SZ_ACCOUNT_LAYOUT, "UI_Account");
    if (!_poAccount)
        return false;
    using UILayoutHelper::Find;
    _poAccountYes = Find<engine::ui::Widget>(_poAccount, "Account_Y", _SZ_OWNER);
    _poAccountClose = Find<engine::ui::Widget>(_poAccount, "Account_Close", _SZ_OWNER);
    _poAccountCheck = Find<engine::ui::CheckBox>(_poAccount, "Account_Check", _SZ_OWNER);
    auto* poMessage = Find<engine::ui::Text>(_poAccount, "Account_MS", _SZ_OWNER);
    auto* poShare = Find<engine::ui::Text>(_poAccount, "Account_Share", _SZ_OWNER);
    if (!_poAccountYes || !_poAccountClose || !_poAccountCheck || !poMessage || !poShare)
        return false;
    auto fnTouch = [this](engine::Ref* poSender, engine::ui::TouchEventType eType) {
        TouchEventCRReward(poSender, eType);
    };
    _poAccountYes->addTouchEventListener(fnTouch);
    _poAccountClose->addTouchEventListener(fnTouch);
    _poAccount->setVisible(false);
    SetRowText(poMessage, _TEXT_ACCOUNT, _O_TEXT_COLOR);
    SetRowText(poShare, _TEXT_ACCOUNT_SHARE, _O_TEXT_COLOR);
    return true;
}

// A row missing from the text table gives an empty text, so no placeholder from the layout stays
// visible.
void UINewbie::SetRowText(engine::ui::Text* poText, int iTextRow, const engine::Color4B& roColor) {
    TextData* poRow = MyTextDataMgr::GetInstance()->GetData(iTextRow);
    UILayoutHelper::SetText(poText, poRow ? poRow->strText : std::string(), _F_TEXT_SIZE, roColor);
}

// A step number outside the range is ignored, which protects the index into _apoStepText.
void UINewbie::SetStepText(int iStep, int iTextRow) {
    if (iStep >= 1 && iStep <= _STEP_COUNT)
        SetRowText(_apoStepText[iStep - 1], iTextRow, _O_STEP_TEXT_COLOR);
}

// Changes look and behaviour together: setBright alone would leave a dim button that still reacts
// to touches.
void UINewbie::EnableOK(bool bEnable) {
    _poNameOK->setBright(bEnable);
    _poNameOK->setEnabled(bEnable);
}

// All commands here carry a value, so a null pointer is refused before the switch reads through
// it.
bool UINewbie::RunUI(UIRunType eType, void* pData, void*) {
    if (!pData)
        return RefuseCommand(eType);
    switch (eType) {
        case UIRun_NewbieShowStep:
            // The number sent is that of the step already done, so 10 brings up step 11.
            ShowStep(*static_cast<int*>(pData) + 1);
            return true;
        case UIRun_NewbieShowHint:
            ShowGuide(*static_cast<int*>(pData));
            return true;
        // Only noted here and handled in the next update, outside the sender's call. If two
        // results come before that, the later one counts.
        case UIRun_NewbieFBLinkResult:
            _bLinkResultPending = true;
            _bCloudProfileFound = *static_cast<bool*>(pData);
            return true;
        default:
            return RefuseCommand(eType);
    }
}

// The flag is cleared before the work starts, so one result is handled once.
void UINewbie::update(float) {
    if (_bLinkResultPending) {
        _bLinkResultPending = false;
        AfterLinkResult();
    }
}

// Settles which data the player goes on with after linking. With a cloud profile the parsed player
// and role data are taken over and the tutorial closes; without one the local data stays and the
// teaching root, with its name dialog, appears.
void UINewbie::AfterLinkResult() {
    MyPlayerDataMgr* poPlayer = MyPlayerDataMgr::GetInstance();
    if (_bCloudProfileFound) {
        poPlayer->ActiveParseData();
        MyRoleAchDataMgr::GetInstance()->ActiveParseData();
    } else {
        // An account without a profile brings nothing to take over: the new player keeps the
        // starting diamonds and only adopts the cloud record's identifier.
        poPlayer->ActiveLocalData();
    }
    // Comes after the takeover and before the save, so that the saved record holds both the final
    // data and the id of the linked account. On the next start a stored id makes init skip the
    // offer.
    CopyBoundedText(poPlayer->_szFBID, MyFBMgr::GetInstance()->_strUserID.c_str());
    poPlayer->SaveData();
    // The friends panel, when it was built already, no longer offers to connect.
    bool bConnectVisible = false;
    // GetUI is asked first because the friends panel may not have been built yet.
    if (MyUIMgr::GetInstance()->GetUI(UIIndex_Friend))
        MyUIMgr::GetInstance()->RunUI(UIIndex_Friend, UIRun_FriendDiamondMsg, &bConnectVisible);
    _poFBPrompt->setVisible(false);
    _poTeachingRoot->setVisible(!_bCloudProfileFound);
    // A returning player continues as that player and sees no steps.
    if (_bCloudProfileFound)
        setVisible(false);
}

// Shows a step without hiding any other; OnStepPressed has already hidden the one just pressed.
// Panel and root are made visible too, since a step can arrive by command while they are hidden.
// Numbers out of range are ignored.
void UINewbie::ShowStep(int iStep) {
    if (iStep < 1 || iStep > _STEP_COUNT)
        return;
    setVisible(true);
    _poTeachingRoot->setVisible(true);
    _apoStep[iStep - 1]->setVisible(true);
}

// Shows the guide and loops one of its animations: 2 plays "Run", the entry at index 1. The value
// may come straight from a command, so anything outside 1 to 3 is dropped.
void UINewbie::ShowGuide(int iAnim) {
    if (!_poGuide || iAnim < GuideAnim_Stand || iAnim > GuideAnim_Fly)
        return;
    _poGuide->setVisible(true);
    _poGuideTimeline->play(_ASZ_GUIDE_ANIM[iAnim - 1], true);
}

// Moves the guide within its holder without changing its visibility or animation.
void UINewbie::MoveGuide(float fX, float fY) {
    if (_poGuide)
        _poGuide->setPosition(engine::Vec2(fX, fY));
}

void UINewbie::PlayTeaching(const char* szAnimation) {
    if (_poTeachingTimeline)
        _poTeachingTimeline->play(szAnimation, true);
}

// Reads the role number after the last underscore and the animation from the part before it. An
// event named Role_Run_3 splits into "Role_Run" and "3" and makes the third role run, whose
// timeline is at index 2. Names that don't fit the pattern are ignored.
void UINewbie::OnFrameEvent(const engine::FrameEventDef& roEvent) {
    const std::string& strName = roEvent.name;
    const std::size_t uCut = strName.rfind('_');
    // The test for npos must come first, as npos + 1 wraps round to 0. The second test drops a
    // name that ends in an underscore.
    if (uCut == std::string::npos || uCut + 1 >= strName.size())
        return;
    const std::string strPrefix = strName.substr(0, uCut);
    const std::string strNumber = strName.substr(uCut + 1);
    // Digits only, and two at most: this keeps out signs and text, which atoi would accept or turn
    // into 0, and numbers too long for an int.
    if (strNumber.find_first_not_of("0123456789") != std::string::npos || strNumber.size() > 2)
        return;
    const int n = std::atoi(strNumber.c_str());
    // A number outside the five demonstration roles would index past them.
    if (n < 1 || n > _DEMO_ROLE_COUNT || !_apoDemoTimeline[n - 1])
        return;
    if (strPrefix.find("Stand") != std::string::npos) {
        _apoDemoTimeline[n - 1]->play("Stand", true);
    } else if (strPrefix.find("Run") != std::string::npos) {
        _apoDemoTimeline[n - 1]->play("Run", true);
    }
}

// Step numbers start at 1, which leaves 0 free to mean that the node is no step button.
int UINewbie::StepOfButton(const engine::Node* poButton) const {
    for (int i = 0; i < _STEP_COUNT; ++i) {
        if (_apoStepButton[i] == poButton)
            return i + 1;
    }
    return 0;
}

// One handler serves the consent box, the OK button of the name dialog and all step buttons, and
// tells them apart by the sender.
void UINewbie::TouchEvent(engine::Ref* poSender, engine::ui::TouchEventType eType) {
    if (eType != engine::ui::TouchEventType::Ended)
        return;
    if (poSender == _poConsentBox) {
        // The box has already turned over when the touch ends.
        _bConsent = _poConsentBox->isSelected();
        EnableOK(_bConsent);
        return;
    }
    if (poSender == _poNameOK) {
        OnNameOK();
        return;
    }
    const int iStep = StepOfButton(dynamic_cast<engine::Node*>(poSender));
    if (iStep != 0)
        OnStepPressed(iStep);
}

// Stores the name and starts the tutorial at step 1. The OK button is lit by consent alone, so an
// empty name is caught only here; the press then does nothing and the dialog stays open.
void UINewbie::OnNameOK() {
    const std::string& strName = _poNameField->getString();
    if (strName.empty() || !_bConsent)
        return;
    _poNameDialog->setVisible(false);
    MyPlayerDataMgr* poPlayer = MyPlayerDataMgr::GetInstance();
    // Cuts at a whole character, so a name in a multi-byte script doesn't end in half a character.
    const std::size_t uLength = Utf8CutLength(strName.c_str(), _NAME_MAX_BYTES);
    // The whole array is cleared first because memcpy brings no terminator and a shorter name
    // would leave the tail of a longer one behind it.
    std::memset(poPlayer->_szName, 0, sizeof(poPlayer->_szName));
    std::memcpy(poPlayer->_szName, strName.data(), uLength);
    poPlayer->SaveData();
    MyChartsMgr* poCharts = MyChartsMgr::GetInstance();
    poCharts->InitData("", poPlayer->_szName);
    // Only a player who already has a cloud id uploads here. Both records are zeroed before they
    // are filled, so no field can go out with leftover stack contents.
    if (poPlayer->_szCloudID[0] != '\0') {
        ParsePlayerData oPlayer;
        ParsePlayerRoleAchData oRoleAch;
        std::memset(&oPlayer, 0, sizeof(oPlayer));
        std::memset(&oRoleAch, 0, sizeof(oRoleAch));
        poPlayer->RetriveL2PParsePlayerData(&oPlayer);
        MyRoleAchDataMgr::GetInstance()->RetriveL2PParsePlayerRoleAchData(&oRoleAch);
        poCharts->UploadData(&oPlayer, &oRoleAch);
    }
    // Step 1 is the only one whose text is set here; each later text is set when the step before
    // it is pressed.
    SetStepText(1, 0);
    ShowStep(1);
    ShowGuide(GuideAnim_Stand);
}

// Carries out what the button of a step stands for. The common part sets the next step's text and
// hides the current step; the switch then shows the next step, moves or animates the guide and
// sends the commands that the real button of the other panel would lead to.
void UINewbie::OnStepPressed(int iStep) {
    MyUIMgr* poUI = MyUIMgr::GetInstance();
    // Done for every step but the last, also where the next step is not shown at once. Steps 11
    // and 23 therefore have their texts ready when a command brings them up.
    if (iStep < _STEP_COUNT)
        SetStepText(iStep + 1, iStep);
    _apoStep[iStep - 1]->setVisible(false);
    // Commands take their value by address, so the constants need variables to point to.
    bool bTrue = true;
    bool bFalse = false;
    int iSecondEntry = 1;
    switch (iStep) {
        case 1:
        case 2:
        case 15:
        case 23:
            ShowStep(iStep + 1);
            ShowGuide(GuideAnim_Stand);
            break;
        case 3:
        case 7:
        case 19:
        case 24:
            ShowStep(iStep + 1);
            ShowGuide(GuideAnim_Fly);
            break;
        case 4:
        case 25:
            ShowStep(iStep + 1);
            ShowGuide(GuideAnim_Run);
            break;
        // The guide moves down out of its usual place for the operating demonstration; the button
        // of step 6 puts it back.
        case 5:
            ShowStep(6);
            PlayTeaching("Teaching_Operating");
            MoveGuide(_F_GUIDE_X, -200.0f);
            ShowGuide(GuideAnim_Stand);
            break;
        case 6:
            ShowStep(7);
            ShowGuide(GuideAnim_Stand);
            MoveGuide(_F_GUIDE_X, _F_GUIDE_Y);
            break;
        case 8:
            ShowStep(9);
            PlayTeaching("Teaching_MS9");
            ShowGuide(GuideAnim_Run);
            break;
        // The guide is hidden while the summoning goes on and returns with the press of step 11,
        // when ShowGuide makes it visible again.
        case 9:
            ShowStep(10);
            poUI->RunUI(UIIndex_StayResident, UIRun_Summon);
            PlayTeaching("Teaching_MS10");
            if (_poGuide)
                _poGuide->setVisible(false);
            break;
        // Shows no step itself. Step 11 appears when a show-step command carrying 10 arrives, so
        // the tutorial waits here for the summoning.
        case 10:
            poUI->RunUI(UIIndex_StayResident, UIRun_NewbieSummonYes);
            PlayTeaching("Teaching_MS11");
            break;
        case 11:
            ShowStep(12);
            poUI->RunUI(UIIndex_StayResident, UIRun_NewbieRoleOpen);
            PlayTeaching("Teaching_Idle");  // its finger pointed at what was just pressed
            ShowGuide(GuideAnim_Stand);
            break;
        // Lowers the guide for steps 13 and 14; the button of step 14 brings it back to its
        // resting place.
        case 12:
            ShowStep(13);
            PlayTeaching("Teaching_MS13");
            ShowGuide(GuideAnim_Run);
            MoveGuide(_F_GUIDE_X, -130.0f);
            break;
        case 13:
            ShowStep(14);
            poUI->RunUI(UIIndex_Role, UIRun_SelectRole, &iSecondEntry);
            PlayTeaching("Teaching_MS14");
            ShowGuide(GuideAnim_Run);
            break;
        case 14:
            ShowStep(15);
            poUI->RunUI(UIIndex_Role, UIRun_Show, &bFalse);
            PlayTeaching("Teaching_Idle");  // its finger pointed at what was just pressed
            ShowGuide(GuideAnim_Fly);
            MoveGuide(_F_GUIDE_X, _F_GUIDE_Y);
            break;
        case 16:
            ShowStep(17);
            PlayTeaching("Teaching_MS17");
            ShowGuide(GuideAnim_Run);
            break;
        case 17:
            ShowStep(18);
            poUI->RunUI(UIIndex_StayResident, UIRun_ShowTool, &bTrue);
            PlayTeaching("Teaching_MS18");
            ShowGuide(GuideAnim_Run);
            break;
        case 18:
            ShowStep(19);
            poUI->RunUI(UIIndex_StayResident, UIRun_ShowAchievement);
            PlayTeaching("Teaching_Idle");  // its finger pointed at what was just pressed
            ShowGuide(GuideAnim_Stand);
            break;
        case 20:
            ShowStep(21);
            PlayTeaching("Teaching_MS21");
            ShowGuide(GuideAnim_Run);
            break;
        // Closes the achievement panel and the tool menu that the buttons of steps 18 and 17
        // opened, so that nothing covers the main screen at step 22.
        case 21:
            ShowStep(22);
            poUI->RunUI(UIIndex_Achievement, UIRun_ShowAchievementPanel, &bFalse);
            poUI->RunUI(UIIndex_StayResident, UIRun_ShowTool, &bFalse);
            PlayTeaching("Teaching_MS22");
            ShowGuide(GuideAnim_Run);
            break;
        // Starts a run and leaves the tutorial waiting again: step 23 needs a show-step command
        // carrying 22.
        case 22:
            poUI->RunUI(UIIndex_StayResident, UIRun_Play);
            // No finger points at the run.
            PlayTeaching("Teaching_Idle");
            if (_poGuide)
                _poGuide->setVisible(false);
            break;
        // The end of the tutorial. The player stops being new and this is saved before the share
        // offer opens, so the outcome of the offer has no effect on it.
        case 26: {
            if (_poGuide)
                _poGuide->setVisible(false);
            MyPlayerDataMgr* poPlayer = MyPlayerDataMgr::GetInstance();
            poPlayer->_bNewPlayer = false;
            poPlayer->SaveData();
            _poAccount->setVisible(true);
            break;
        }
        default:
            break;
    }
}

// Yes only starts the linking and leaves the offer on screen; it goes away when AfterLinkResult
// handles the answer. No goes straight on to the name dialog.
void UINewbie::TouchEventFBLogin(engine::Ref* poSender, engine::ui::TouchEventType eType) {
    if (eType != engine::ui::TouchEventType::Ended)
        return;
    if (poSender == _poFBYes) {
        MyFBMgr::GetInstance()->FBLink();
    } else if (poSender == _poFBNo) {
        _poFBPrompt->setVisible(false);
        _poTeachingRoot->setVisible(true);
    }
}

// Both buttons close the offer and the whole panel. Sharing needs the Yes button and the ticked
// box together.
void UINewbie::TouchEventCRReward(engine::Ref* poSender, engine::ui::TouchEventType eType) {
    if (eType != engine::ui::TouchEventType::Ended)
        return;
    if (poSender != _poAccountYes && poSender != _poAccountClose)
        return;
    _poAccount->setVisible(false);
    setVisible(false);
    if (poSender != _poAccountYes || !_poAccountCheck->isSelected())
        return;
    TextData* poRow = MyTextDataMgr::GetInstance()->GetData(_TEXT_ACCOUNT);
    char szText[260];
    // The text is bounded by the buffer, and a missing row gives an empty message instead of a
    // null pointer.
    CopyBoundedText(szText, poRow ? poRow->strText.c_str() : "");
    char szPicture[260];
    // Picks one of five pictures, numbered 1 to 5: a random value of 7 gives 7 % 5 + 1 = 3 and so
    // a name ending in promo3.jpg.
    std::snprintf(szPicture, sizeof(szPicture), "%s%d%s", _SZ_PICTURE_BASE,
                  static_cast<int>(lrand48() % 5) + 1, ".jpg");
    // The result panel under the dialog grants the share reward when the share succeeds.
    MyUIMgr::GetInstance()->_iShareUIIndex = UIIndex_Result;
    MyFBMgr::GetInstance()->FBShare(_SZ_STORE_URL, MyFBMgr::_SZ_TITLE, szText, szPicture);
}
