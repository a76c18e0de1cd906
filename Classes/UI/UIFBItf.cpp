/*
 * Lets the player choose between local and cloud progress and applies the choice. A link result
 * arrives through RunUI, which only sets a flag; update acts on it later, either opening the
 * dialog or keeping the local data without asking. In the dialog a touch on a box changes the
 * selection, OK opens the confirmation for the selected side, and the yes button there leads to
 * ActiveData. Both routes end in ActiveData, which makes one copy current, stores the Facebook id
 * and tells the friends panel.
 */
#include "Classes/UI/UIFBItf.h"

#include <cstdio>
#include <cstring>

#include "Classes/Data/MyPlayerDataMgr.h"
#include "Classes/Data/MyRoleAchDataMgr.h"
#include "Classes/Frame/MyDebug.h"
#include "Classes/Frame/MyGameStateMgr.h"
#include "Classes/Frame/MyScreenMgr.h"
#include "Classes/Platform/MyChartsMgr.h"
#include "Classes/Platform/MyFBMgr.h"
#include "Classes/UI/MyUIMgr.h"
#include "engine/layout/LayoutReader.h"
#include "engine/ui/Text.h"

namespace {

const char* const _SZ_LAYOUT = "GameInfo.csb";

// Widgets that take touches, each wired to TouchEvent.
const char* const _ASZ_TOUCHED[] = {
    "GameInfo_OK",        "GameInfo_Close",     "GameInfo_BoxL",      "GameInfo_BoxR",
    "GameInfo_LocalMS_Y", "GameInfo_LocalMS_N", "GameInfo_CloudMS_Y", "GameInfo_CloudMS_N"};

}  // namespace

UIFBItf* UIFBItf::create() {
    auto* poPanel = new UIFBItf();
    if (!poPanel->init()) {
        delete poPanel;
        return nullptr;
    }
    poPanel->autorelease();
    return poPanel;
}

bool UIFBItf::init() {
    if (!UIBase::init())
        return false;
    SetUIIndex(UIIndex_FBItf);
    engine::Node* poNode = engine::LayoutReader::createNode(_SZ_LAYOUT);
    if (!poNode) {
        MyDebug::Log(LogType_UI, "UIFBItf can't load %s", _SZ_LAYOUT);
        return false;
    }
    poNode->setPosition(MyScreenMgr::GetInstance()->_oTopLeft);
    addChild(poNode);
    _poRoot = poNode->getChildByName("UI_GameInfo");
    _poLocalMS = _poRoot ? _poRoot->findDescendantByName("GameInfo_LocalMS") : nullptr;
    _poCloudMS = _poRoot ? _poRoot->findDescendantByName("GameInfo_CloudMS") : nullptr;
    _poBoxL = _poRoot ? _poRoot->findDescendantByName("GameInfo_BoxL") : nullptr;
    _poBoxR = _poRoot ? _poRoot->findDescendantByName("GameInfo_BoxR") : nullptr;
    if (!_poRoot || !_poLocalMS || !_poCloudMS || !_poBoxL || !_poBoxR) {
        MyDebug::Log(LogType_UI, "UIFBItf: %s misses its widgets", _SZ_LAYOUT);
        return false;
    }
    // FindWidget gives null both for a missing name and for a node that is not a widget, so either
    // case makes init fail here instead of leaving a dead button.
    for (const char* szName : _ASZ_TOUCHED) {
        engine::ui::Widget* poWidget = FindWidget(szName);
        if (!poWidget) {
            MyDebug::Log(LogType_UI, "UIFBItf: %s has no widget %s", _SZ_LAYOUT, szName);
            return false;
        }
        poWidget->addTouchEventListener(
            [this](engine::Ref* poSender, engine::ui::TouchEventType eType) {
                TouchEvent(poSender, eType);
            });
    }
    _poLocalMS->setVisible(false);
    _poCloudMS->setVisible(false);
    // Needs both boxes, so it runs after the checks above. With the default PDDataFrom_Cloud the
    // right box starts at opacity 255 and the left at 0.
    SelectedDataFrom(_eDataFrom);
    setVisible(false);
    scheduleUpdate();
    return true;
}

engine::ui::Widget* UIFBItf::FindWidget(const char* szName) const {
    return dynamic_cast<engine::ui::Widget*>(_poRoot->findDescendantByName(szName));
}

void UIFBItf::SetText(const char* szName, const char* szText) const {
    // A text that the layout lacks is skipped without a log line; init does not check for these
    // names.
    if (auto* poText = dynamic_cast<engine::ui::Text*>(_poRoot->findDescendantByName(szName)))
        poText->setString(szText);
}

void UIFBItf::SetNumber(const char* szName, int iValue) const {
    char szNumber[16];
    // The longest 32-bit value, -2147483648, takes 11 characters and a terminator, so it fits in
    // 16 bytes.
    std::snprintf(szNumber, sizeof(szNumber), "%d", iValue);
    SetText(szName, szNumber);
}

bool UIFBItf::RunUI(UIRunType eType, void* pData, void*) {
    // There is no fallback to UIBase::RunUI, so the plain show command is refused here too.
    if (eType != UIRun_FBItfLinkResult || !pData)
        return RefuseCommand(eType);
    if (*static_cast<bool*>(pData)) {
        _bShowChoicePending = true;
    } else {
        _bKeepLocalPending = true;
    }
    return true;
}

void UIFBItf::update(float) {
    // The choice is a dialog: it waits until no run is on.
    if (_bShowChoicePending && MyGameStateMgr::GetInstance()->_eGameState == GameState_Wait) {
        // Cleared before the work, so one answer opens the dialog once. During a run the flag
        // stays set and is tested again each frame.
        _bShowChoicePending = false;
        setVisible(true);
        ShowLocalAndCloudData();
    }
    // Keeping the local data needs no dialog, so this does not wait for GameState_Wait.
    if (_bKeepLocalPending) {
        _bKeepLocalPending = false;
        ActiveData(PDDataFrom_Local);
    }
}

void UIFBItf::ShowLocalAndCloudData() {
    MyDebug::Log(LogType_Facebook, "UIFBItf::ShowLocalAndCloudData");
    ParsePlayerData oLocal;
    std::memset(&oLocal, 0, sizeof(oLocal));
    MyPlayerDataMgr* poPlayer = MyPlayerDataMgr::GetInstance();
    MyRoleAchDataMgr* poRoleAch = MyRoleAchDataMgr::GetInstance();
    poPlayer->RetriveL2PParsePlayerData(&oLocal);
    SetText("GameInfo_LocalName", oLocal.PlayerName);
    SetNumber("GameInfo_LocalRoleNB", poRoleAch->RetriveLocalRoleCount());
    SetNumber("GameInfo_LocalGNB", oLocal.Coin);
    SetNumber("GameInfo_LocalMNB", oLocal.Diamond);
    SetNumber("GameInfo_LocalBest", oLocal.BestRecord);

    const ParsePlayerData& roCloud = poPlayer->_oCloudData;
    char szCloudName[sizeof(roCloud.PlayerName)];
    CopyBoundedText(szCloudName, roCloud.PlayerName);
    SetText("GameInfo_CloudName", szCloudName);
    SetNumber("GameInfo_CloudRoleNB", poRoleAch->RetriveCloudRoleCount());
    SetNumber("GameInfo_CloudGNB", roCloud.Coin);
    SetNumber("GameInfo_CloudMNB", roCloud.Diamond);
    SetNumber("GameInfo_CloudBest", roCloud.BestRecord);
}

void UIFBItf::SelectedDataFrom(PDDataFromType eType) {
    _eDataFrom = eType;
    // The boxes are also the widgets that take the selecting touch, so the unselected one is made
    // transparent rather than invisible.
    _poBoxL->setOpacity(eType == PDDataFrom_Local ? 255 : 0);
    _poBoxR->setOpacity(eType == PDDataFrom_Local ? 0 : 255);
}

void UIFBItf::ActiveData(PDDataFromType eType) {
    MyPlayerDataMgr* poPlayer = MyPlayerDataMgr::GetInstance();
    // The chosen copy is made current first, then the Facebook id is written, and SaveData comes
    // after both. An upload is started here only for the local copy, and only when a cloud id
    // exists.
    if (eType == PDDataFrom_Cloud) {
        poPlayer->ActiveParseData();
        MyRoleAchDataMgr::GetInstance()->ActiveParseData();
    } else {
        poPlayer->ActiveLocalData();
        if (poPlayer->_szCloudID[0] != '\0')
            MyChartsMgr::GetInstance()->UploadLocalData();
    }
    CopyBoundedText(poPlayer->_szFBID, MyFBMgr::GetInstance()->_strUserID.c_str());
    poPlayer->SaveData();
    // A local variable is enough: UIFriend::RunUI copies the bool into _bConnectVisible and does
    // not keep the pointer.
    bool bConnectVisible = false;
    MyUIMgr::GetInstance()->RunUI(UIIndex_Friend, UIRun_FriendDiamondMsg, &bConnectVisible);
}

void UIFBItf::TouchEvent(engine::Ref* poSender, engine::ui::TouchEventType eType) {
    if (eType != engine::ui::TouchEventType::Ended)
        return;
    auto* poNode = dynamic_cast<engine::Node*>(poSender);
    if (!poNode)
        return;
    const std::string& strName = poNode->getName();
    if (strName == "GameInfo_OK") {
        (_eDataFrom == PDDataFrom_Cloud ? _poCloudMS : _poLocalMS)->setVisible(true);
    } else if (strName == "GameInfo_Close") {
        // Closing decides nothing: ActiveData is not called, so no Facebook id is stored.
        setVisible(false);
    } else if (strName == "GameInfo_BoxL") {
        SelectedDataFrom(PDDataFrom_Local);
    } else if (strName == "GameInfo_BoxR") {
        SelectedDataFrom(PDDataFrom_Cloud);
    } else if (strName == "GameInfo_LocalMS_Y") {
        _poLocalMS->setVisible(false);
        ActiveData(PDDataFrom_Local);
        setVisible(false);
    } else if (strName == "GameInfo_CloudMS_Y") {
        _poCloudMS->setVisible(false);
        ActiveData(PDDataFrom_Cloud);
        setVisible(false);
    } else if (strName == "GameInfo_LocalMS_N") {
        _poLocalMS->setVisible(false);
    } else if (strName == "GameInfo_CloudMS_N") {
        _poCloudMS->setVisible(false);
    }
}
