/*
 * Shows the achievements as a list under tabs, with a badge on each tab that has a new mark. init
 * loads the layouts, keeps a copy of one list row as a template and empties the list. Opening the
 * panel or touching a tab then leads to RefreshUI, which rebuilds the list for the tab in _iTab,
 * one CreateEntry per row. Building uses up marks held by MyRoleAchDataMgr: the tab's mark first,
 * then the mark of each row made. Closing sends UIRun_CheckNewAch to the panel under
 * UIIndex_StayResident.
 */
#include "Classes/UI/UIAchievement.h"

#include <cstdio>

#include "Classes/Data/MyAudioDataMgr.h"
#include "Classes/Data/MyPlayerDataMgr.h"
#include "Classes/Data/MyRoleAchDataMgr.h"
#include "Classes/Data/MyRoleDataMgr.h"
#include "Classes/Frame/MyDebug.h"
#include "Classes/UI/MyUIMgr.h"
#include "Classes/UI/UILayoutHelper.h"
#include "engine/actions/Fade.h"
#include "engine/actions/Repeat.h"
#include "engine/actions/Sequence.h"
#include "engine/layout/LayoutReader.h"
#include "engine/layout/Timeline.h"
#include "engine/sprite/SpriteFrameCache.h"
#include "engine/ui/Button.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"

namespace {

const char* const _SZ_OWNER = "UIAchievement";

// What differs between tabs: the button's name and its two pictures, and the badge's layout file,
// root node and animation.
struct AchievementTab {
    const char* szButton;
    const char* szPicture;
    const char* szCurrentPicture;
    const char* szBadgeFile;
    const char* szBadgeRoot;
    const char* szBadgeAnimation;
};

// A row's place here is the tab number. It also indexes the button and badge arrays and is passed
// to MyRoleAchDataMgr, so the rows must keep the order that manager uses.
const AchievementTab _A_TABS[ACH_DISPLAY_COUNT] = {
    {"Achieve_ROLE", "Resource/UI/Achievement/achievementc-03.png",
     "Resource/UI/Achievement/achievementc-03a.png", "Achieve_ROLE_NEW.csb", "UI_Achieve_ROLE_NEW",
     "ROLE"},
    {"Achieve_ROUND", "Resource/UI/Achievement/achievementc-04.png",
     "Resource/UI/Achievement/achievementc-04a.png", "Achieve_ROUND_NEW.csb",
     "UI_Achieve_ROUND_NEW", "ROUND"},
    {"Achieve_RECORD", "Resource/UI/Achievement/achievementc-05.png",
     "Resource/UI/Achievement/achievementc-05a.png", "Achieve_RECORD_NEW.csb",
     "UI_Achieve_RECORD_NEW", "RECORD"},
    {"Achieve_SPECIAL", "Resource/UI/Achievement/achievementc-06.png",
     "Resource/UI/Achievement/achievementc-06a.png", "Achieve_SPECIAL_NEW.csb",
     "UI_Achieve_SPECIAL_NEW", "SPECIAL"},
};

const engine::Color4B _O_DESC_COLOR{65, 54, 42, 255};
const engine::Color4B _O_VALUE_COLOR{57, 46, 33, 255};
const engine::Color4B _O_OUTLINE_COLOR{255, 255, 255, 255};
const engine::Color4B _O_VALUE_SHADOW{139, 105, 20, 255};
const engine::Color3B _O_LOCKED_TINT{35, 35, 35};
const int _I_SOUND_BUTTON = 6;

}  // namespace

UIAchievement* UIAchievement::create() {
    auto* poPanel = new UIAchievement();
    if (!poPanel->init()) {
        delete poPanel;
        return nullptr;
    }
    poPanel->autorelease();
    return poPanel;
}

// Gives back the references taken in init. The null checks are needed because create also deletes
// a panel whose init stopped half way.
UIAchievement::~UIAchievement() {
    if (_poItemTemplate)
        _poItemTemplate->release();
    for (engine::Timeline* poTimeline : _apoBadgeTimeline)
        if (poTimeline)
            poTimeline->release();
}

bool UIAchievement::init() {
    if (!UIBase::init())
        return false;
    _iTab = 0;
    engine::SpriteFrameCache::getInstance().addSpriteFramesWithFile("UI_AchieveShop.plist",
                                                                    "UI_AchieveShop.png");
    _poRoot = UILayoutHelper::LoadLayout(this, "Achievement_TW.csb", "UI_Achievement_TW");
    if (!_poRoot)
        return false;
    using UILayoutHelper::Find;
    auto oTouch = [this](engine::Ref* poSender, engine::ui::TouchEventType eType) {
        TouchEvent(poSender, eType);
    };
    _poClose = Find<engine::ui::Button>(_poRoot, "Achieve_Close", _SZ_OWNER);
    // The search goes on after a missing button; the check further down then ends init before any
    // listener is set.
    bool bFound = _poClose != nullptr;
    for (int i = 0; i < ACH_DISPLAY_COUNT; ++i) {
        _apoTabButton[i] = Find<engine::ui::Button>(_poRoot, _A_TABS[i].szButton, _SZ_OWNER);
        bFound = bFound && _apoTabButton[i];
    }
    _poListView = Find<engine::ui::ListView>(_poRoot, "Achieve_LV", _SZ_OWNER);
    auto* poItem = Find<engine::ui::Widget>(_poListView, "Achieve_Panel_1", _SZ_OWNER);
    if (!bFound || !_poListView || !poItem)
        return false;
    _poClose->addTouchEventListener(oTouch);
    for (engine::ui::Button* poButton : _apoTabButton)
        poButton->addTouchEventListener(oTouch);
    _poListView->setClippingEnabled(true);
    // The copy is retained because it has no parent to keep it alive, and it is made before
    // removeAllItems takes the original row out of the list.
    _poItemTemplate = poItem->clone();
    _poItemTemplate->retain();
    _poListView->removeAllItems();

    for (int i = 0; i < ACH_DISPLAY_COUNT; ++i) {
        _apoBadge[i] =
            UILayoutHelper::LoadLayout(this, _A_TABS[i].szBadgeFile, _A_TABS[i].szBadgeRoot);
        _apoBadgeTimeline[i] = engine::LayoutReader::createTimeline(_A_TABS[i].szBadgeFile);
        if (!_apoBadge[i] || !_apoBadgeTimeline[i])
            return false;
        // This reference lasts until the destructor, so ResetTypeUI can start the timeline again
        // at any later time.
        _apoBadgeTimeline[i]->retain();
        runAction(_apoBadgeTimeline[i]);
    }
    // The list itself is built when the panel opens: building it here would use up the marks of
    // completions the player has not seen yet.
    ResetTypeUI();
    return true;
}

bool UIAchievement::RunUI(UIRunType eType, void* pData, void*) {
    // pData must point to a bool, true to open and false to close; with null the command is
    // refused like an unknown one.
    if (eType == UIRun_ShowAchievementPanel && pData) {
        bool bShow = *static_cast<bool*>(pData);
        Show(bShow);
        if (!bShow)
            MyUIMgr::GetInstance()->RunUI(UIIndex_StayResident, UIRun_CheckNewAch);
        return true;
    }
    return RefuseCommand(eType);
}

void UIAchievement::Show(bool bShow) {
    // The list is rebuilt on every opening, before the panel becomes visible, so it shows the
    // current progress. _iTab is not reset, so the tab chosen last opens again.
    if (bShow)
        RefreshUI();
    setVisible(bShow);
}

// Gives every tab button its plain picture and shows a badge where the tab has a new mark. It only
// reads the marks, so init can call it without using any up.
void UIAchievement::ResetTypeUI() {
    MyRoleAchDataMgr* poAch = MyRoleAchDataMgr::GetInstance();
    for (int i = 0; i < ACH_DISPLAY_COUNT; ++i) {
        _apoTabButton[i]->loadTextureNormal(_A_TABS[i].szPicture);
        if (poAch->GetNewAchievement(i)) {
            // A badge already visible and playing is left alone; starting it again on each tab
            // change would make its loop jump.
            if (!_apoBadge[i]->isVisible() || !_apoBadgeTimeline[i]->isPlaying())
                _apoBadgeTimeline[i]->play(_A_TABS[i].szBadgeAnimation, true);
            _apoBadge[i]->setVisible(true);
        } else {
            _apoBadge[i]->setVisible(false);
        }
    }
}

void UIAchievement::RefreshTypeUI() {
    // The order matters: the mark is cleared before ResetTypeUI reads it, so the chosen tab loses
    // its badge at once. The current picture comes last because ResetTypeUI has just put the plain
    // one on every button.
    MyRoleAchDataMgr::GetInstance()->SetNewAchievement(_iTab, false);
    ResetTypeUI();
    _apoTabButton[_iTab]->loadTextureNormal(_A_TABS[_iTab].szCurrentPicture);
}

void UIAchievement::RefreshUI() {
    RefreshTypeUI();
    _poListView->removeAllItems();
    MyRoleAchDataMgr* poAch = MyRoleAchDataMgr::GetInstance();
    const bool bAdOn = MyPlayerDataMgr::GetInstance()->_bAdOn;
    for (const auto& roEntry : poAch->GetDisplayMap(_iTab)) {
        const AchievementData* poRow = roEntry.second;
        // A row left out here keeps its own new mark, since CreateEntry never runs for it,
        // although the tab's mark is already cleared.
        if (poRow->iIndex == _I_VIDEO_AD_ACHIEVEMENT && !bAdOn)
            continue;
        _poListView->pushBackCustomItem(CreateEntry(poRow));
    }
    // The new rows are laid out before the jump, so that the top is that of the new list.
    _poListView->refreshView();
    _poListView->jumpToTop();
}

// Fills a copy of the template from poRow, which must not be null. After the description, each
// part whose node is missing from the layout is skipped and the rest of the row is still built.
engine::ui::Widget* UIAchievement::CreateEntry(const AchievementData* poRow) {
    using engine::ui::Text;
    engine::ui::Widget* poItem = _poItemTemplate->clone();
    MyRoleAchDataMgr* poAch = MyRoleAchDataMgr::GetInstance();

    auto* poContents = dynamic_cast<Text*>(poItem->findDescendantByName("Achieve_Contents"));
    UILayoutHelper::SetText(poContents, poRow->strDescCN, 24.0f, _O_DESC_COLOR);

    // A reward the table cannot build (role 0, a missing figure) leaves the frame empty.
    if (engine::Node* poLead = poItem->findDescendantByName("Achieve_Lead")) {
        MyRoleDataMgr* poRoles = MyRoleDataMgr::GetInstance();
        const RoleData* poRole = nullptr;
        // Values of 0 and below are dropped before the cast, where -1 would turn into 65535. The
        // map is asked first, so GetData is called only for a role that exists.
        if (poRow->iReward > 0 &&
            poRoles->GetDataMap().count(static_cast<unsigned short>(poRow->iReward)))
            poRole = poRoles->GetData(static_cast<unsigned short>(poRow->iReward));
        if (engine::Node* poFigure = poRole ? UILayoutHelper::CreateRoleFigure(poRole) : nullptr) {
            poFigure->setPosition(poRole->oOffset);
            poFigure->setScale(poRole->eThemeType == ThemeType_Girly ? 0.45f : 0.5f);
            // A role the player does not own appears as a dark shape: 35 of 255 leaves about 14
            // percent of each colour.
            if (!poAch->IsOwnRole(poRole->usID))
                poFigure->setColor(_O_LOCKED_TINT);
            poLead->addChild(poFigure);
        }
    }

    auto* poValue = dynamic_cast<Text*>(poItem->findDescendantByName("Achieve_Achieve"));
    auto* poSlash = dynamic_cast<Text*>(poItem->findDescendantByName("Achieve_Slash"));
    auto* poTarget = dynamic_cast<Text*>(poItem->findDescendantByName("Achieve_Condition"));
    engine::Node* poCompleted = poItem->findDescendantByName("Achieve_Completed");
    if (poValue) {
        poValue->enableOutline(_O_OUTLINE_COLOR, 2);
        poValue->enableShadow(_O_VALUE_SHADOW, engine::Vec2(2.0f, -2.0f));
        poValue->setTextColor(_O_VALUE_COLOR);
    }
    const int iProgress = poAch->GetAchievement(poRow->iIndex);
    // Progress past the target counts as done. With iTimes 10, a progress of 9 shows the numbers,
    // while 10 or 12 shows the completed node instead.
    const bool bDone = iProgress >= poRow->iTimes;
    if (!bDone) {
        char szNumber[32];
        if (poValue) {
            std::snprintf(szNumber, sizeof(szNumber), "%d", iProgress);
            poValue->setString(szNumber);
        }
        if (poTarget) {
            std::snprintf(szNumber, sizeof(szNumber), "%d", poRow->iTimes);
            poTarget->setString(szNumber);
            poTarget->setTextColor(_O_VALUE_COLOR);
            poTarget->enableOutline(_O_OUTLINE_COLOR, 2);
        }
        if (poSlash)
            poSlash->setTextColor(_O_VALUE_COLOR);
    }
    // The casts give the list a single element type; a text that was not found stays null and is
    // passed over.
    for (engine::Node* poNode :
         {static_cast<engine::Node*>(poValue), static_cast<engine::Node*>(poSlash),
          static_cast<engine::Node*>(poTarget)})
        if (poNode)
            poNode->setVisible(!bDone);
    if (poCompleted)
        poCompleted->setVisible(bDone);

    if (engine::Node* poNew = poItem->findDescendantByName("Achieve_Lead_NEW")) {
        poNew->stopAllActions();
        if (poAch->GetNewAchDetail(poRow->iIndex)) {
            // One blink takes a second, half of it fading in and half fading out through the
            // reversed action, and repeats for as long as the row runs.
            engine::FadeIn* poFadeIn = engine::FadeIn::create(0.5f);
            poNew->runAction(engine::RepeatForever::create(
                engine::Sequence::create({poFadeIn, poFadeIn->reverse()})));
            poNew->setVisible(true);
            // Cleared while the row is being built, so the node blinks in this build of the list
            // only; touching the same tab again rebuilds the row without it.
            poAch->SetNewAchDetail(poRow->iIndex, false);
        } else {
            poNew->setVisible(false);
        }
    }
    return poItem;
}

void UIAchievement::TouchEvent(engine::Ref* poSender, engine::ui::TouchEventType eType) {
    // One touch reports several phases; acting on the last alone gives one sound and one action
    // per touch.
    if (eType != engine::ui::TouchEventType::Ended)
        return;
    MyAudioDataMgr::GetInstance()->Play(_I_SOUND_BUTTON, false);
    // Closing by button does the same as a false bool in RunUI: hide first, then send the check.
    if (poSender == _poClose) {
        Show(false);
        MyUIMgr::GetInstance()->RunUI(UIIndex_StayResident, UIRun_CheckNewAch);
        return;
    }
    for (int i = 0; i < ACH_DISPLAY_COUNT; ++i) {
        if (poSender == _apoTabButton[i]) {
            // _iTab must be set before RefreshUI, which takes the tab to clear, highlight and list
            // from it.
            _iTab = i;
            RefreshUI();
            return;
        }
    }
}
