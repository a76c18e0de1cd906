/*
 * Shows the friend list, pays diamonds for new friends and fills in pictures as they arrive.
 * Commands set flags that update handles on a later frame, apart from showing and hiding, which
 * happens at once. A fetch only asks MyFBMgr for friends; the rows are rebuilt when the refresh
 * command comes, and the diamond check follows directly after. Rows, the id map and the picture
 * requests belong together: RefreshUI drops and rebuilds all three, and OnPicture uses the map to
 * find the row for an answer.
 */
#include "Classes/UI/UIFriend.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "Classes/Data/MyAudioDataMgr.h"
#include "Classes/Data/MyPlayerDataMgr.h"
#include "Classes/Data/MyRoleAchDataMgr.h"
#include "Classes/Data/MyTextDataMgr.h"
#include "Classes/Frame/MyDebug.h"
#include "Classes/Frame/MyScreenMgr.h"
#include "Classes/Platform/MyChartsMgr.h"
#include "Classes/Platform/MyFBMgr.h"
#include "Classes/Platform/Utf8Text.h"
#include "Classes/UI/MyUIMgr.h"
#include "engine/layout/LayoutReader.h"
#include "engine/render/Texture.h"
#include "engine/sprite/Sprite.h"
#include "engine/sprite/SpriteFrame.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"

namespace {

const char* const _SZ_LAYOUT = "FBFriends_TW.csb";
const char* const _SZ_FONT = "DFFN_Y8.TTC";
const int _SOUND_BUTTON = 6;
const int _TEXT_FRIEND_DIAMOND = 39;
const float _F_PICTURE_SIDE = 100.0f;
const engine::Color4B _O_LABEL_COLOR(239, 172, 41, 255);
const engine::Color4B _O_FB_NAME_COLOR(0, 55, 193, 255);

const char* const _ASZ_BUTTONS[] = {"FBFriends_Close", "FBFriends_Connect", "FBFriends_FMore",
                                    "FBFriends_GetDMS_Close", "FBFriends_GetDMS_OK"};

}  // namespace

UIFriend* UIFriend::create() {
    auto* poPanel = new UIFriend();
    if (!poPanel->init()) {
        delete poPanel;
        return nullptr;
    }
    poPanel->autorelease();
    return poPanel;
}

UIFriend::~UIFriend() {
    // Downloads still on their way would answer into rows that are going.
    _oPictures.ForgetAll();
}

bool UIFriend::init() {
    if (!UIBase::init())
        return false;
    SetUIIndex(UIIndex_Friend);
    engine::Node* poNode = engine::LayoutReader::createNode(_SZ_LAYOUT);
    if (!poNode) {
        MyDebug::Log(LogType_UI, "UIFriend can't load %s", _SZ_LAYOUT);
        return false;
    }
    poNode->setPosition(MyScreenMgr::GetInstance()->_oTopLeft);
    addChild(poNode);
    _poRoot = poNode->getChildByName("UI_FBFriends_TW");
    if (!_poRoot) {
        MyDebug::Log(LogType_UI, "UIFriend: %s has no UI_FBFriends_TW", _SZ_LAYOUT);
        return false;
    }
    _poList = dynamic_cast<engine::ui::ListView*>(Find("FBFriends_F"));
    _poConnect = Find("FBFriends_Connect");
    _poDiamondMsg = Find("FBFriends_GetDMS");
    _poHint = Find("FBFriends_Hint");
    auto* poTemplate = dynamic_cast<engine::ui::Widget*>(Find("FBFriends_F2"));
    // FBFriends_Hint is optional: it is left out of this check and tested for null where it is
    // used.
    if (!_poList || !_poConnect || !_poDiamondMsg || !poTemplate) {
        MyDebug::Log(LogType_UI, "UIFriend: %s misses its widgets", _SZ_LAYOUT);
        return false;
    }
    for (const char* szName : _ASZ_BUTTONS) {
        auto* poButton = dynamic_cast<engine::ui::Widget*>(Find(szName));
        if (!poButton) {
            MyDebug::Log(LogType_UI, "UIFriend: %s has no widget %s", _SZ_LAYOUT, szName);
            return false;
        }
        poButton->addTouchEventListener(
            [this](engine::Ref* poSender, engine::ui::TouchEventType eType) {
                TouchEvent(poSender, eType);
            });
    }
    // The clone is taken before the list is emptied and held by a RefPtr, so later rows do not
    // depend on whether the layout keeps its template inside the list.
    _poRowTemplate = engine::RefPtr<engine::ui::Widget>(poTemplate->clone());
    _poList->removeAllItems();
    SetText(_poRoot, "FBFriends_FNB", "0");
    SetText(_poRoot, "Text_15", std::to_string(MyPlayerDataMgr::GetInstance()->_iFriendCount));
    _poDiamondMsg->setVisible(false);
    setVisible(false);
    scheduleUpdate();
    return true;
}

engine::Node* UIFriend::Find(const char* szName) const {
    return _poRoot->findDescendantByName(szName);
}

void UIFriend::SetText(engine::Node* poParent, const char* szName,
                       const std::string& strText) const {
    if (auto* poText = dynamic_cast<engine::ui::Text*>(poParent->findDescendantByName(szName)))
        poText->setString(strText);
}

bool UIFriend::RunUI(UIRunType eType, void* pData, void*) {
    switch (eType) {
        case UIRun_ShowFriend:
            if (!pData)
                return RefuseCommand(eType);
            Show(*static_cast<bool*>(pData));
            return true;
        case UIRun_FriendRefresh:
            // Only a flag is set, so several refresh commands before the next frame lead to a
            // single rebuild. The fetch flag below works the same way, and the last bool given for
            // the link button wins.
            _bRefreshPending = true;
            return true;
        case UIRun_FriendDiamondMsg:
            if (!pData)
                return RefuseCommand(eType);
            _bConnectVisible = *static_cast<bool*>(pData);
            _bFetchPending = true;
            return true;
        default:
            return RefuseCommand(eType);
    }
}

void UIFriend::Show(bool bOpen) {
    if (bOpen) {
        const char* szFBID = MyPlayerDataMgr::GetInstance()->_szFBID;
        bool bLinked = szFBID[0] != '\0';
        if (bLinked) {
            MyDebug::Log(LogType_UI, "Have FB Link %s", szFBID);
            _poConnect->setVisible(false);
            MyFBMgr::GetInstance()->FBGetFriends();
        } else {
            // Without a link there is nothing to list, so the list gives way to the hint.
            // RefreshUI reverses both when it runs.
            _poList->setVisible(false);
        }
        if (_poHint)
            _poHint->setVisible(!bLinked);
    }
    setVisible(bOpen);
}

void UIFriend::update(float) {
    // One job per frame, with the refresh first. If both flags are set, the fetch flag stays set
    // and is handled on the next frame without a refresh waiting.
    if (_bRefreshPending) {
        _bRefreshPending = false;
        // The rows come before the diamond check, so the message opens over a list that already
        // shows the new friends.
        RefreshUI();
        CheckFriendDiamond();
    } else if (_bFetchPending) {
        _bFetchPending = false;
        _poConnect->setVisible(_bConnectVisible);
        MyFBMgr::GetInstance()->FBGetFriends();
    }
}

void UIFriend::RefreshUI() {
    _poList->removeAllItems();
    // The map holds plain pointers to rows of the list, so it has to be emptied together with the
    // list; a leftover entry would lead OnPicture to a removed row.
    _mapRow.clear();
    // Rows are made anew: an answer for a friend no longer listed must not reach a gone row.
    _oPictures.ForgetAll();
    std::vector<FriendData> vecFriends = MyFBMgr::GetInstance()->GetFriendDataList();
    for (const FriendData& roFriend : vecFriends) {
        engine::ui::Widget* poRow = _poRowTemplate->clone();
        for (const char* szLabel : {"FBFriends_F2_Data1", "FBFriends_F2_Data2"}) {
            if (auto* poText =
                    dynamic_cast<engine::ui::Text*>(poRow->findDescendantByName(szLabel)))
                poText->setTextColor(_O_LABEL_COLOR);
        }
        if (auto* poName = dynamic_cast<engine::ui::Text*>(
                poRow->findDescendantByName("FBFriends_F2_FBName"))) {
            poName->setString(roFriend.FBName);
            poName->setTextColor(_O_FB_NAME_COLOR);
        }
        SetText(poRow, "FBFriends_F2_Name", roFriend.PlayerName);
        std::string strBest = std::to_string(roFriend.BestRecord);
        SetText(poRow, "FBFriends_F2_BestFloor", strBest);
        MyDebug::Log(LogType_Charts,
                     "MyChartsMgr::RefreshUI fbID = %s, PlayerName = %s, BestRecord = %s",
                     roFriend.FBName.c_str(), roFriend.PlayerName.c_str(), strBest.c_str());
        _poList->pushBackCustomItem(poRow);
        // Entered before the picture is requested, so that the answer finds its row however soon
        // it comes. If an id is listed twice, the later row takes the entry and gets the picture.
        _mapRow[roFriend.FBID] = poRow;
        _oPictures.Request(roFriend.FBID, roFriend.PictureUrl);
    }
    _poList->refreshView();
    _poList->setVisible(true);
    if (_poHint)
        _poHint->setVisible(false);
    SetText(_poRoot, "FBFriends_FNB", std::to_string(vecFriends.size()));

    MyRoleAchDataMgr* poRoleAch = MyRoleAchDataMgr::GetInstance();
    // The friend count is passed on before GetNewOwnRole is asked below, so that the query for new
    // roles comes after the update. The count is the current list size, not the rewarded count.
    poRoleAch->UpdateAchievement(AchType_Friends, static_cast<int>(vecFriends.size()));
    poRoleAch->SaveData();
    if (MyPlayerDataMgr::GetInstance()->_szCloudID[0] != '\0')
        MyChartsMgr::GetInstance()->UploadLocalData();
    std::vector<ShowNewRoleData> vecNewRole;
    if (poRoleAch->GetNewOwnRole(vecNewRole))
        MyUIMgr::GetInstance()->RunUI(UIIndex_NewRole, UIRun_ShowNewRole, &vecNewRole);
}

void UIFriend::OnPicture(const std::string& strFBID, engine::Texture* poPicture) {
    auto oFound = _mapRow.find(strFBID);
    if (oFound == _mapRow.end())
        return;
    engine::Node* poIcon = oFound->second->findDescendantByName("FBFriends_F2_Icon");
    if (!poIcon)
        return;
    engine::Sprite* poSprite =
        engine::Sprite::createWithSpriteFrame(engine::SpriteFrame::create(poPicture));
    if (!poSprite)
        return;
    // Pictures of up to 512 points are shown in the 100-point frame.
    float fSide = static_cast<float>(std::max(poPicture->getWidth(), poPicture->getHeight()));
    // Scales by the longer side, which keeps the proportions: 200 x 100 gives 100 / 200 = 0.5 and
    // is shown as 100 x 50. A picture of 100 or less keeps its size.
    if (fSide > _F_PICTURE_SIDE)
        poSprite->setScale(_F_PICTURE_SIDE / fSide);
    poSprite->setPosition(55.0f, 56.0f);
    MyDebug::Log(LogType_UI, "Friend Picture Load Tag = %s", strFBID.c_str());
    // Whatever the icon held before is removed, so the new picture replaces it instead of lying on
    // top.
    poIcon->removeAllChildren();
    poIcon->addChild(poSprite);
}

bool UIFriend::FormatTwoCounts(const char* szFormat, int iFirst, int iSecond, char* szOut,
                               std::size_t uSize) {
    if (!szOut || uSize == 0)
        return false;
    // A null format counts as empty text: szOut becomes an empty string and the result is false.
    const char* szText = szFormat ? szFormat : "";
    int iCounts = 0;
    bool bOnlyCounts = true;
    // Checks the format before it reaches snprintf, where a conversion other than %d would read
    // the int arguments wrongly. "%d of %d" counts two; "%%" is stepped over as a pair; "%s",
    // "%5d" or a lone % at the end stops the scan and the text is copied unformatted.
    for (const char* p = szText; *p; ++p) {
        if (*p != '%')
            continue;
        if (p[1] == '%') {
            ++p;
        } else if (p[1] == 'd') {
            ++iCounts;
            ++p;
        } else {
            bOnlyCounts = false;
            break;
        }
    }
    bool bFormat = bOnlyCounts && iCounts == 2;
    std::string strOut;
    if (bFormat) {
        // The first call only measures. The buffer gets one byte more for the terminator, so the
        // text is complete here and is shortened only by the UTF-8 cut below.
        int iNeeded = std::snprintf(nullptr, 0, szText, iFirst, iSecond);
        std::vector<char> vecBuffer(static_cast<std::size_t>(iNeeded > 0 ? iNeeded : 0) + 1);
        std::snprintf(vecBuffer.data(), vecBuffer.size(), szText, iFirst, iSecond);
        strOut = vecBuffer.data();
    } else {
        strOut = szText;
    }
    // uSize - 1 keeps a byte for the terminator. A cut does not change the result: true still
    // means that the counts were filled in.
    std::size_t uLength = Utf8CutLength(strOut.c_str(), uSize - 1);
    std::memcpy(szOut, strOut.data(), uLength);
    szOut[uLength] = '\0';
    return bFormat;
}

void UIFriend::CheckFriendDiamond() {
    MyPlayerDataMgr* poPlayer = MyPlayerDataMgr::GetInstance();
    int iCount = static_cast<int>(MyFBMgr::GetInstance()->GetFriendDataList().size());
    // The reward goes by the number of friends, not by their ids. With 3 rewarded and 5 listed, 2
    // diamonds are paid and the count becomes 5; if the list then drops to 4 and returns to 5, the
    // differences are -1 and 0 and nothing more is paid.
    int iNew = iCount - poPlayer->_iFriendCount;
    if (iNew <= 0)
        return;  // nothing paid, no message; the rewarded count never goes down
    // The diamonds and the new count change together before SaveData. If only the diamonds were
    // saved, the same friends would be paid again at the next check.
    poPlayer->AddDiamond(iNew);
    poPlayer->_iFriendCount = iCount;
    poPlayer->SaveData();
    if (poPlayer->_szCloudID[0] != '\0')
        MyChartsMgr::GetInstance()->UploadLocalData();
    SetText(_poRoot, "Text_15", std::to_string(poPlayer->_iFriendCount));
    char szMessage[256];
    // Both counts are iNew because one new friend is worth one diamond.
    FormatTwoCounts(MyTextDataMgr::GetInstance()->GetData(_TEXT_FRIEND_DIAMOND)->strText.c_str(),
                    iNew, iNew, szMessage, sizeof(szMessage));
    if (auto* poText = dynamic_cast<engine::ui::Text*>(Find("FBFriends_GetDMS_MS1"))) {
        poText->setString(szMessage);
        poText->setFontSize(24);
        poText->setFontName(_SZ_FONT);
    }
    _poDiamondMsg->setVisible(true);
}

void UIFriend::TouchEvent(engine::Ref* poSender, engine::ui::TouchEventType eType) {
    if (eType != engine::ui::TouchEventType::Ended)
        return;
    auto* poNode = dynamic_cast<engine::Node*>(poSender);
    if (!poNode)
        return;
    MyAudioDataMgr::GetInstance()->Play(_SOUND_BUTTON, false);
    const std::string& strName = poNode->getName();
    if (strName == "FBFriends_Close") {
        setVisible(false);
    } else if (strName == "FBFriends_Connect") {
        MyFBMgr::GetInstance()->FBLink();
    } else if (strName == "FBFriends_FMore") {
        MyFBMgr::GetInstance()->FBInviteFriendsWithDialog();
    } else if (strName == "FBFriends_GetDMS_Close" || strName == "FBFriends_GetDMS_OK") {
        // The diamonds were paid before the message opened, so both buttons merely close it.
        _poDiamondMsg->setVisible(false);
    }
}
