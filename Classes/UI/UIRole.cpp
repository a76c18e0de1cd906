/*
 * Runs the panel where the player browses roles by theme, buys a locked one and picks the next
 * leader. Show rebuilds the list of the current tab, and SelectedRole then moves the highlight,
 * starts the figure and fills the texts. _iTab and _iSelected carry the state between calls, while
 * _vecListData mirrors the list widget position by position and has to be refilled whenever the
 * widget is. A purchase takes two steps: TouchEventMsg takes the diamonds and raises _bBuyPending,
 * then update hands over the role. OnOkClick stores the chosen leader, saves and closes the panel.
 */
#include "Classes/UI/UIRole.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "Classes/Data/MyAudioDataMgr.h"
#include "Classes/Data/MyPlayerDataMgr.h"
#include "Classes/Data/MyRoleAchDataMgr.h"
#include "Classes/Data/MyRoleDataMgr.h"
#include "Classes/Data/MyTextDataMgr.h"
#include "Classes/Frame/MyDebug.h"
#include "Classes/Platform/MyChartsMgr.h"
#include "Classes/UI/MyUIMgr.h"
#include "Classes/UI/UILayoutHelper.h"
#include "engine/layout/Timeline.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"

namespace {

const char* const _SZ_OWNER = "UIRole";
// The tab arrays here and the resistance pictures below share one index, the theme number kept in
// _iTab, so a theme has to stand at the same place in each of them.
const char* const _SZ_TAB_IMAGE[THEME_COUNT] = {"ReplaceL_Thriller", "ReplaceL_Girly",
                                                "ReplaceL_USA", "ReplaceL_KUSO"};
const char* const _SZ_TAB_BUTTON[THEME_COUNT] = {"ReplaceL_Thriller_B", "ReplaceL_Girly_B",
                                                 "ReplaceL_USA_B", "ReplaceL_KUSO_B"};
// The %d receives the number of the immunity bit plus one: bit 2 on tab 0 gives
// "Resource/UI/Role/ztrapUI-03.png". Eight bits keep the number at one digit, which fits the fixed
// 0 in front of it.
const char* const _SZ_RESISTANCE_ICON[THEME_COUNT] = {
    "Resource/UI/Role/ztrapUI-0%d.png", "Resource/UI/Role/htrapUI-0%d.png",
    "Resource/UI/Role/dtrapUI-0%d.png", "Resource/UI/Role/mtrapUI-0%d.png"};
const engine::Color3B _O_LOCKED_TINT{35, 35, 35};
// Tabs behind the current one are drawn a little darker, so the current tab reads at a glance.
const engine::Color3B _O_BACK_TAB_TINT{176, 168, 190};
const engine::Color4B _O_NAME_COLOR{255, 230, 160, 255};
const engine::Color4B _O_INFO_COLOR{236, 228, 205, 255};
const float _F_INFO_SIZE = 36.0f;
const float _F_MSG_SIZE = 24.0f;
const int _I_SOUND_BUTTON = 6;
const int _I_MUSIC_MAIN = 1;
const int _I_TEXT_BUY = 33;
const int _I_TEXT_NOT_ENOUGH = 34;

// Stand, Run and Fly have to stay consecutive, because SelectedRole draws one of them by adding 0
// to 2 to FigureAction_Stand.
enum RoleFigureAction {
    FigureAction_Stop = 0,
    FigureAction_Stand,
    FigureAction_Run,
    FigureAction_Fly
};

}  // namespace

// A failed init deletes the half-built panel and yields null, so callers have to test the result.
// On success the panel is autoreleased, and whoever wants to keep it needs a reference of its own.
UIRole* UIRole::create() {
    auto* poPanel = new UIRole();
    if (!poPanel->init()) {
        delete poPanel;
        return nullptr;
    }
    poPanel->autorelease();
    return poPanel;
}

// Balances the retain in init. The pointer is still null when init gave up before it cloned the
// template.
UIRole::~UIRole() {
    if (_poItemTemplate)
        _poItemTemplate->release();
}

// Looks up the widgets first and tests them together afterwards, so that past this point the
// methods can use the tab, list and text members without null checks. The list itself stays empty
// until Show fills it.
bool UIRole::init() {
    if (!UIBase::init())
        return false;
    _poRoot = UILayoutHelper::LoadLayout(this, "ReplaceLead_TW.csb", "UI_ReplaceLead_TW");
    if (!_poRoot)
        return false;
    using UILayoutHelper::Find;
    auto oTouch = [this](engine::Ref* poSender, engine::ui::TouchEventType eType) {
        TouchEvent(poSender, eType);
    };
    // Collects misses across both loops, so that one missing node does not cut the lookups short;
    // the result is tested once, together with the single widgets.
    bool bFound = true;
    for (int i = 0; i < THEME_COUNT; ++i) {
        _apoTabImage[i] = Find<engine::Node>(_poRoot, _SZ_TAB_IMAGE[i], _SZ_OWNER);
        _apoTabButton[i] = Find<engine::ui::Button>(_poRoot, _SZ_TAB_BUTTON[i], _SZ_OWNER);
        char szNew[32];
        // These names count from 0, "ReplaceL_New_0" being the first tab, while the resistance
        // icons further down count from 1.
        std::snprintf(szNew, sizeof(szNew), "ReplaceL_New_%d", i);
        _apoTabNew[i] = Find<engine::Node>(_poRoot, szNew, _SZ_OWNER);
        bFound = bFound && _apoTabImage[i] && _apoTabButton[i] && _apoTabNew[i];
        if (_apoTabButton[i])
            _apoTabButton[i]->addTouchEventListener(oTouch);
    }
    _poClose = Find<engine::ui::Button>(_poRoot, "ReplaceL_Close", _SZ_OWNER);
    _poListView = Find<engine::ui::ListView>(_poRoot, "ReplaceL_ListView", _SZ_OWNER);
    auto* poItem = Find<engine::ui::Widget>(_poRoot, "ReplaceL_Lead_1", _SZ_OWNER);
    auto* poItemButton = Find<engine::ui::Widget>(poItem, "ReplaceL_Lead_BT", _SZ_OWNER);
    _poLeadName = Find<engine::ui::Text>(_poRoot, "LeadName", _SZ_OWNER);
    _poLeadIntroduction = Find<engine::ui::Text>(_poRoot, "LeadIntroduction", _SZ_OWNER);
    _poGetwayIntroduction = Find<engine::ui::Text>(_poRoot, "GetwayIntroduction", _SZ_OWNER);
    _poOK = Find<engine::ui::Button>(_poRoot, "ReplaceL_OK", _SZ_OWNER);
    _poUnlock = Find<engine::ui::Button>(_poRoot, "ReplaceL_Unlock", _SZ_OWNER);
    _poUnlockMoney = Find<engine::ui::Text>(_poRoot, "ReplaceL_Unlock_Money", _SZ_OWNER);
    for (int i = 0; i < _I_RESISTANCE_ICONS; ++i) {
        char szIcon[32];
        std::snprintf(szIcon, sizeof(szIcon), "Resistance_%d", i + 1);
        _apoResistance[i] = Find<engine::ui::ImageView>(_poRoot, szIcon, _SZ_OWNER);
        bFound = bFound && _apoResistance[i];
    }
    if (!bFound || !_poClose || !_poListView || !poItem || !poItemButton || !_poLeadName ||
        !_poLeadIntroduction || !_poGetwayIntroduction || !_poOK || !_poUnlock || !_poUnlockMoney)
        return false;

    _poClose->addTouchEventListener(oTouch);
    _poOK->addTouchEventListener(oTouch);
    _poUnlock->addTouchEventListener(oTouch);
    _poListView->setBounceEnabled(false);
    _poListView->setLocalZOrder(11);
    poItemButton->setLocalZOrder(13);
    // The copy is taken before the list is emptied, since the layout's own item may go with it.
    // The template has no parent to hold it, so the retain keeps it alive for cloning until the
    // destructor.
    _poItemTemplate = poItem->clone();
    _poItemTemplate->retain();
    _poListView->removeAllItems();
    for (engine::ui::ImageView* poIcon : _apoResistance)
        poIcon->setVisible(false);
    ClearInfo();

    // Sets only _iTab and _iSelected. Show uses both later, and touches and later selections
    // change them, so a reopened panel comes back to the tab and position last viewed.
    GetLastSelRole();
    scheduleUpdate();
    return true;
}

// The command decides how pData is read, a bool for showing and an int for selecting, so the
// sender has to pass the matching type. A null payload or another command ends in RefuseCommand.
bool UIRole::RunUI(UIRunType eType, void* pData, void*) {
    if (eType == UIRun_Show && pData) {
        Show(*static_cast<bool*>(pData));
        return true;
    }
    if (eType == UIRun_SelectRole && pData) {
        SelectedRole(*static_cast<int*>(pData));
        return true;
    }
    return RefuseCommand(eType);
}

// Hiding also closes both purchase messages, so that neither is still open when the panel returns.
// They exist only once InitMsgUI has run, hence the null checks. Hiding leaves the list data in
// place, which OnOkClick relies on.
void UIRole::Show(bool bShow) {
    if (!bShow) {
        if (_poEnoughDiamonds)
            _poEnoughDiamonds->setVisible(false);
        if (_poNotEnoughDiamonds)
            _poNotEnoughDiamonds->setVisible(false);
        setVisible(false);
        return;
    }
    // The list has to be rebuilt before SelectedRole, which checks the position against
    // _vecListData. With _iSelected at -1 that call changes nothing, and the panel shows the list
    // with empty texts.
    AdjustRoleStyleImageViewZOrder(_iTab);
    RefreshRoleStyleUI(_iTab);
    RefreshRoleStyleNewUI();
    SelectedRole(_iSelected);
    setVisible(true);
}

// Fills the list for one tab in the order of its role map and leaves _iSelected alone, so each
// caller has to select a position afterwards to get texts, buttons and a highlight back.
void UIRole::RefreshRoleStyleUI(int iTab) {
    // The entries point into the list's items and have to go together with them. This happens
    // before the range check, so an invalid tab leaves an empty list and not the roles of the
    // former one.
    _vecListData.clear();
    _poListView->removeAllItems();
    ClearInfo();
    if (iTab < 0 || iTab >= THEME_COUNT)
        return;
    MyRoleAchDataMgr* poOwnership = MyRoleAchDataMgr::GetInstance();
    // The button at position i carries the tag _I_ROLE_TAG + i: the fourth item gets 120003, which
    // TouchEventRole turns back into position 3. The tag advances even for an item without a
    // button, to stay in step with _vecListData.
    int iTag = _I_ROLE_TAG;
    for (const auto& roEntry : MyRoleDataMgr::GetInstance()->GetThemeRoleMap(iTab)) {
        const RoleData* poRole = roEntry.second;
        engine::ui::Widget* poItem = _poItemTemplate->clone();
        _poListView->pushBackCustomItem(poItem);
        if (auto* poButton = dynamic_cast<engine::ui::Widget*>(
                poItem->findDescendantByName("ReplaceL_Lead_BT"))) {
            poButton->setTag(iTag);
            poButton->addTouchEventListener(
                [this](engine::Ref* poSender, engine::ui::TouchEventType eType) {
                    TouchEventRole(poSender, eType);
                });
        }
        ++iTag;

        // The braces set the pointers to null, so a role without a figure keeps a null timeline,
        // which SetAction accepts.
        LISTVIEW_ROLE_DATA oData{};
        oData.iRoleID = poRole->usID;
        oData.bOwn = poOwnership->IsOwnRole(poRole->usID);
        oData.bNew = poOwnership->IsNewOwnRole(poRole->usID);
        oData.poChoose = poItem->findDescendantByName("ReplaceL_Choose");
        oData.poNew = poItem->findDescendantByName("ReplaceL_Lead_New");
        oData.poLock = poItem->findDescendantByName("ReplaceL_Lock");
        // A role whose figure cannot be built still gets its entry: it can be read and bought.
        oData.poFigure = UILayoutHelper::CreateRoleFigure(poRole);
        if (oData.poFigure) {
            oData.poFigure->setPosition(60.0f, 38.0f);
            oData.poFigure->setScale(0.5f);
            poItem->addChild(oData.poFigure);
            if (!oData.bOwn)
                oData.poFigure->setColor(_O_LOCKED_TINT);
            // The timeline is attached to the figure here, but no clip is named yet; SetAction
            // starts one when the item is selected.
            oData.poTimeline = UILayoutHelper::CreateRoleTimeline(poRole);
            if (oData.poTimeline)
                oData.poFigure->runAction(oData.poTimeline);
        }
        // Both marks are hidden first, whatever state the template carried, and the lines below
        // then show the ones that apply to this role.
        for (engine::Node* poMark : {oData.poLock, oData.poNew}) {
            if (poMark) {
                poMark->setLocalZOrder(12);
                poMark->setVisible(false);
            }
        }
        if (oData.poLock && !oData.bOwn)
            oData.poLock->setVisible(true);
        if (oData.poNew && oData.bNew)
            oData.poNew->setVisible(true);
        if (oData.poChoose)
            oData.poChoose->setVisible(false);
        _vecListData.push_back(oData);
    }
    _poListView->refreshView();
}

// A tab is marked when at least one of its roles is owned and not yet looked at. After the first
// hit the loop goes on without asking for the remaining roles.
void UIRole::RefreshRoleStyleNewUI(int iTab) {
    if (iTab < 0 || iTab >= THEME_COUNT)
        return;
    bool bNew = false;
    MyRoleAchDataMgr* poOwnership = MyRoleAchDataMgr::GetInstance();
    for (const auto& roEntry : MyRoleDataMgr::GetInstance()->GetThemeRoleMap(iTab))
        bNew = bNew || poOwnership->IsNewOwnRole(roEntry.second->usID);
    _apoTabNew[iTab]->setVisible(bNew);
}

void UIRole::RefreshRoleStyleNewUI() {
    for (int i = 0; i < THEME_COUNT; ++i)
        RefreshRoleStyleNewUI(i);
}

// Also turns away -1, the value for no selection, and a position left over from a longer list.
bool UIRole::IsListPosition(int iPosition) const {
    return iPosition >= 0 && iPosition < static_cast<int>(_vecListData.size());
}

// Moves the selection: the old entry is stopped and loses its highlight, the new one gets a figure
// action, its texts and a place in view. Selecting the same position again simply restarts its
// figure with a fresh draw.
void UIRole::SelectedRole(int iPosition) {
    if (!IsListPosition(iPosition))
        return;
    // Has to run before _iSelected is overwritten. The old position may no longer exist after a
    // switch to a tab with fewer roles, so it is checked as well.
    if (IsListPosition(_iSelected)) {
        SetAction(_iSelected, FigureAction_Stop);
        if (_vecListData[_iSelected].poChoose)
            _vecListData[_iSelected].poChoose->setVisible(false);
    }
    _iSelected = iPosition;
    LISTVIEW_ROLE_DATA& roData = _vecListData[iPosition];
    // The remainder is 0, 1 or 2, so the action is Stand, Run or Fly and never Stop.
    SetAction(iPosition, FigureAction_Stand + static_cast<int>(lrand48() % 3));
    if (roData.poChoose)
        roData.poChoose->setVisible(true);
    // Selecting a role counts as having seen it: the mark goes, and so do the flag in the entry
    // and the stored one. The tab's marker is recounted and not just hidden, because other roles
    // of the tab may still be new.
    if (roData.poNew)
        roData.poNew->setVisible(false);
    roData.bNew = false;
    if (MyRoleAchDataMgr::GetInstance()->SetNewOwnRole(roData.iRoleID, false))
        RefreshRoleStyleNewUI(_iTab);
    ShowInfo(iPosition);
    ScrollToSelected();
}

void UIRole::ScrollToSelected() {
    engine::ui::Widget* poItem = _poListView->getItem(static_cast<std::size_t>(_iSelected));
    if (!poItem)
        return;
    // The selected item is brought to the middle of the list, as far as the list scrolls.
    const float fItem = poItem->getContentSize().width + _poListView->getItemsMargin();
    // Items count with their margin and are taken as equally wide, being clones of one template.
    // With a step of 120 and a list 600 wide, position 5 gives 600 - 240 = 360, while position 1
    // gives 120 - 240 = -120, which becomes 0. The outer max also yields 0 when the largest offset
    // is negative.
    const float fOffset = _iSelected * fItem - (_poListView->getContentSize().width - fItem) / 2;
    _poListView->setScrollOffset(
        std::max(0.0f, std::min(fOffset, _poListView->getMaxScrollOffset())));
}

// RefreshRoleStyleUI calls this before filling the list, so that the former role's texts and
// buttons do not remain when the following selection is refused.
void UIRole::ClearInfo() {
    for (engine::ui::Text* poText : {_poLeadName, _poLeadIntroduction, _poGetwayIntroduction})
        if (poText)
            poText->setString("");
    for (engine::ui::ImageView* poIcon : _apoResistance)
        if (poIcon)
            poIcon->setVisible(false);
    for (engine::Node* poNode :
         {static_cast<engine::Node*>(_poOK), static_cast<engine::Node*>(_poUnlock),
          static_cast<engine::Node*>(_poUnlockMoney)})
        if (poNode)
            poNode->setVisible(false);
}

// Ownership comes from the list entry and not from the ownership manager, so a role just bought
// shows as owned only after the list has been rebuilt.
void UIRole::ShowInfo(int iPosition) {
    if (!IsListPosition(iPosition)) {
        ClearInfo();
        return;
    }
    const LISTVIEW_ROLE_DATA& roData = _vecListData[iPosition];
    const RoleData* poRole =
        MyRoleDataMgr::GetInstance()->GetData(static_cast<unsigned short>(roData.iRoleID));
    UILayoutHelper::SetText(_poLeadName, poRole->strNameCN, _F_INFO_SIZE, _O_NAME_COLOR);
    UILayoutHelper::SetText(_poLeadIntroduction, poRole->strExCN, _F_INFO_SIZE, _O_INFO_COLOR);
    UILayoutHelper::SetText(_poGetwayIntroduction, poRole->strGetCN, _F_INFO_SIZE, _O_INFO_COLOR);
    ShowResistanceInfo(poRole);
    // Exactly one of OK and Unlock is visible for a selected role, and the price goes with Unlock.
    _poOK->setVisible(roData.bOwn);
    _poUnlock->setVisible(!roData.bOwn);
    _poUnlockMoney->setVisible(!roData.bOwn);
    char szPrice[32];
    std::snprintf(szPrice, sizeof(szPrice), "%d ", _I_ROLE_PRICE);
    _poUnlockMoney->setString(szPrice);
}

// Packs the set bits into the icons from the left. An immunity of 22 has bits 1, 2 and 4 set, so
// on tab 1 the first three icons show htrapUI-02, htrapUI-03 and htrapUI-05 and the fourth is
// hidden. A null role hides all four.
void UIRole::ShowResistanceInfo(const RoleData* poRole) {
    int iFilled = 0;
    const int iTab = _iTab >= 0 && _iTab < THEME_COUNT ? _iTab : 0;
    // Eight trap kinds, four icons: the lowest set bits fill them and the rest are not shown.
    for (int iBit = 0; iBit < 8 && iFilled < _I_RESISTANCE_ICONS; ++iBit) {
        if (!poRole || !(poRole->iImmunity & (1 << iBit)))
            continue;
        char szPicture[64];
        std::snprintf(szPicture, sizeof(szPicture), _SZ_RESISTANCE_ICON[iTab], iBit + 1);
        _apoResistance[iFilled]->loadTexture(szPicture);
        _apoResistance[iFilled]->setVisible(true);
        ++iFilled;
    }
    for (int i = iFilled; i < _I_RESISTANCE_ICONS; ++i)
        _apoResistance[i]->setVisible(false);
}

// Stopping only pauses the timeline. A figure without a timeline ignores the known actions, and an
// unknown action is just logged.
void UIRole::SetAction(int iPosition, int iAction) {
    if (!IsListPosition(iPosition))
        return;
    engine::Timeline* poTimeline = _vecListData[iPosition].poTimeline;
    switch (iAction) {
        case FigureAction_Stop:
            if (poTimeline)
                poTimeline->pause();
            break;
        case FigureAction_Stand:
            if (poTimeline)
                poTimeline->play("Stand", true);
            break;
        case FigureAction_Run:
            if (poTimeline)
                poTimeline->play("Run", true);
            break;
        case FigureAction_Fly:
            if (poTimeline)
                poTimeline->play("Fly", true);
            break;
        default:
            MyDebug::Log(LogType_Role, "Role::SetAction unsupport eRoleAction_: %d", iAction);
            break;
    }
}

// Derives the tab from the theme of the stored leader and then looks for the leader in that tab. A
// record with id 0 does not count as a match, even when the stored id is 0 too.
void UIRole::GetLastSelRole() {
    int iLeader = MyPlayerDataMgr::GetInstance()->_iLastSelRoleID;
    MyRoleDataMgr* poRoles = MyRoleDataMgr::GetInstance();
    const RoleData* poLeader = poRoles->GetData(static_cast<unsigned short>(iLeader));
    _iTab = ThemeIndex(poLeader->eThemeType);
    // A leader the tab does not list leaves nothing selected.
    _iSelected = -1;
    for (const auto& roEntry : poRoles->GetThemeRoleMap(_iTab)) {
        if (roEntry.second->usID == iLeader && poLeader->usID != 0) {
            // The map key is taken as the list position, which holds as long as the keys of a
            // theme's map count from 0 without gaps in the order the list is filled.
            _iSelected = roEntry.first;
            break;
        }
    }
}

// Stacks the tabs so that the first lies in front: four tabs get the orders 4, 3, 2 and 1.
void UIRole::ResetRoleStyleImageViewZOrder() {
    for (int i = 0; i < THEME_COUNT; ++i) {
        _apoTabImage[i]->setLocalZOrder(THEME_COUNT - i);
        _apoTabImage[i]->setColor(_O_BACK_TAB_TINT);
    }
}

// The reset comes first so that the tab raised before falls back to its place and its tint.
// Choosing tab 2 of four then gives the orders 4, 3, 4 and 1, and white takes the tint off the
// chosen one.
void UIRole::AdjustRoleStyleImageViewZOrder(int iTab) {
    ResetRoleStyleImageViewZOrder();
    if (iTab < 0 || iTab >= THEME_COUNT)
        return;
    _apoTabImage[iTab]->setLocalZOrder(THEME_COUNT);
    _apoTabImage[iTab]->setColor(engine::Color3B{255, 255, 255});
}

// Serves the tabs, close, OK and Unlock, and tells them apart by comparing the sender with the
// stored pointers.
void UIRole::TouchEvent(engine::Ref* poSender, engine::ui::TouchEventType eType) {
    if (eType != engine::ui::TouchEventType::Ended)
        return;
    MyAudioDataMgr::GetInstance()->Play(_I_SOUND_BUTTON, false);
    for (int i = 0; i < THEME_COUNT; ++i) {
        if (poSender != _apoTabButton[i])
            continue;
        _iTab = i;
        AdjustRoleStyleImageViewZOrder(i);
        RefreshRoleStyleUI(i);
        // A position from the former tab means nothing here, so each tab starts at its first role.
        // If the tab has no roles, SelectedRole(0) is refused, and the position checks for OK and
        // Unlock fail as well.
        _iSelected = 0;
        SelectedRole(0);
        return;
    }
    if (poSender == _poClose) {
        Show(false);
        // Viewing roles may have cleared their new flags, so the resident menu is told to check
        // its marker again.
        MyUIMgr::GetInstance()->RunUI(UIIndex_StayResident, UIRun_CheckNewRole);
    } else if (poSender == _poOK) {
        OnOkClick();
    } else if (poSender == _poUnlock) {
        if (!IsListPosition(_iSelected) || _vecListData[_iSelected].bOwn)
            return;
        // The purchase remembers the role's id and not its position, so it still means the same
        // role if the selection moves or the list is rebuilt.
        _iBuyRoleID = _vecListData[_iSelected].iRoleID;
        if (!_bMsgUIReady && !InitMsgUI())
            return;
        _poEnoughDiamonds->setVisible(true);
    }
}

void UIRole::OnOkClick() {
    // Only a role of the list that the player owns can lead.
    if (!IsListPosition(_iSelected) || !_vecListData[_iSelected].bOwn)
        return;
    // Show(false) does not touch _vecListData or _iSelected, so the entry can still be read after
    // the panel is hidden.
    Show(false);
    MyAudioDataMgr* poAudio = MyAudioDataMgr::GetInstance();
    poAudio->Stop(_I_MUSIC_MAIN);
    MyPlayerDataMgr* poPlayer = MyPlayerDataMgr::GetInstance();
    poPlayer->SetLastSelRoleID(_vecListData[_iSelected].iRoleID);
    // Both managers are saved before the upload is started, so the new leader is already stored by
    // then.
    MyRoleAchDataMgr::GetInstance()->SaveData();
    poPlayer->SaveData();
    MyChartsMgr::GetInstance()->UploadLocalData();
    poAudio->Play(_I_MUSIC_MAIN, true);
    MyUIMgr::GetInstance()->RunUI(UIIndex_StayResident, UIRun_CheckNewRole);
}

// The tag gives the list position. SelectedRole checks the range, so a tag outside the list has no
// effect.
void UIRole::TouchEventRole(engine::Ref* poSender, engine::ui::TouchEventType eType) {
    if (eType != engine::ui::TouchEventType::Ended)
        return;
    MyAudioDataMgr::GetInstance()->Play(_I_SOUND_BUTTON, false);
    auto* poButton = dynamic_cast<engine::Node*>(poSender);
    if (poButton)
        SelectedRole(poButton->getTag() - _I_ROLE_TAG);
}

// Called on the first Unlock tap and not again once _bMsgUIReady is set. It returns false when a
// needed node is missing, and TouchEvent then opens no message.
bool UIRole::InitMsgUI() {
    _poMsgRoot = UILayoutHelper::LoadLayout(this, "BuyRoleMS.csb", "UI_BuyRoleMS");
    using UILayoutHelper::Find;
    _poEnoughDiamonds = Find<engine::Node>(_poMsgRoot, "EnoughDiamonds", _SZ_OWNER);
    _poNotEnoughDiamonds = Find<engine::Node>(_poMsgRoot, "NotEnoughDiamonds", _SZ_OWNER);
    _poBuyYes = Find<engine::ui::Button>(_poMsgRoot, "BuyRoleMS_Y", _SZ_OWNER);
    _poBuyNo = Find<engine::ui::Button>(_poMsgRoot, "BuyRoleMS_N", _SZ_OWNER);
    _poNotEnoughNo = Find<engine::ui::Button>(_poMsgRoot, "NotEnoughDiamonds_N", _SZ_OWNER);
    auto* poBuyText = Find<engine::ui::Text>(_poMsgRoot, "BuyRoleMS_MS", _SZ_OWNER);
    auto* poNotEnoughText = Find<engine::ui::Text>(_poMsgRoot, "NotEnoughDiamonds_MS", _SZ_OWNER);
    if (!_poEnoughDiamonds || !_poNotEnoughDiamonds || !_poBuyYes || !_poBuyNo || !_poNotEnoughNo ||
        !poBuyText || !poNotEnoughText) {
        if (_poMsgRoot)
            _poMsgRoot->getParent()->removeFromParent();
        _poMsgRoot = nullptr;
        return false;
    }
    auto oTouch = [this](engine::Ref* poSender, engine::ui::TouchEventType eType) {
        TouchEventMsg(poSender, eType);
    };
    for (engine::ui::Button* poButton : {_poBuyYes, _poBuyNo, _poNotEnoughNo})
        poButton->addTouchEventListener(oTouch);
    MyTextDataMgr* poTexts = MyTextDataMgr::GetInstance();
    const engine::Color4B oMsgColor{236, 228, 205, 255};
    UILayoutHelper::SetText(poBuyText, poTexts->GetData(_I_TEXT_BUY)->strText, _F_MSG_SIZE,
                            oMsgColor);
    UILayoutHelper::SetText(poNotEnoughText, poTexts->GetData(_I_TEXT_NOT_ENOUGH)->strText,
                            _F_MSG_SIZE, oMsgColor);
    _poMsgRoot->getParent()->setLocalZOrder(100);
    _poEnoughDiamonds->setVisible(false);
    _poNotEnoughDiamonds->setVisible(false);
    _bMsgUIReady = true;
    return true;
}

void UIRole::TouchEventMsg(engine::Ref* poSender, engine::ui::TouchEventType eType) {
    if (eType != engine::ui::TouchEventType::Ended)
        return;
    MyAudioDataMgr::GetInstance()->Play(_I_SOUND_BUTTON, false);
    if (poSender == _poBuyYes) {
        _poEnoughDiamonds->setVisible(false);
        MyPlayerDataMgr* poPlayer = MyPlayerDataMgr::GetInstance();
        // A role already owned (or none) is never paid for twice.
        if (_iBuyRoleID == 0 || _bBuyPending ||
            MyRoleAchDataMgr::GetInstance()->IsOwnRole(_iBuyRoleID))
            return;
        // Exactly 30 diamonds are enough and leave 0, while 29 bring up the other message.
        if (poPlayer->_iDiamond >= _I_ROLE_PRICE) {
            poPlayer->AddDiamond(-_I_ROLE_PRICE);
            poPlayer->SaveData();
            // The role itself is handed over in update, outside this touch callback. Until then
            // the flag blocks a second payment.
            _bBuyPending = true;
        } else {
            _poNotEnoughDiamonds->setVisible(true);
        }
    } else if (poSender == _poBuyNo) {
        _poEnoughDiamonds->setVisible(false);
    } else if (poSender == _poNotEnoughNo) {
        _poNotEnoughDiamonds->setVisible(false);
    }
}

void UIRole::update(float) {
    if (!_bBuyPending)
        return;
    // Cleared before the role is granted, so one payment leads to one grant.
    _bBuyPending = false;
    GrantBoughtRole();
}

// The role has to be added first: the search for new roles, the upload and the rebuilt list below
// are all meant to see it as owned.
void UIRole::GrantBoughtRole() {
    if (_iBuyRoleID == 0)
        return;
    MyChartsMgr::GetInstance()->LogConsume(_iBuyRoleID);
    MyRoleAchDataMgr* poOwnership = MyRoleAchDataMgr::GetInstance();
    poOwnership->AddOwnRole(_iBuyRoleID, NewRole_Unlock);
    MyChartsMgr::GetInstance()->UploadLocalData();
    // The receiver gets the address of a local vector, so it has to take what it needs before
    // RunUI returns.
    std::vector<ShowNewRoleData> vecNewRole;
    if (poOwnership->GetNewOwnRole(vecNewRole))
        MyUIMgr::GetInstance()->RunUI(UIIndex_NewRole, UIRun_ShowNewRole, &vecNewRole);
    // The rebuilt entries pick up the new ownership, and selecting again swaps Unlock for OK.
    RefreshRoleStyleUI(_iTab);
    SelectedRole(_iSelected);
    // Zero means that no purchase is open, and TouchEventMsg refuses to charge for it.
    _iBuyRoleID = 0;
}
