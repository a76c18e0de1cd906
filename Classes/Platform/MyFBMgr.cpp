/*
 * Runs the game's Facebook actions through one pending slot, _eAction. A public request fills the
 * slot and goes through FBLoginThenDoAction; FBDoAction then runs the action at once or when
 * onLogin or onPermission reports success. Since there is one slot, a new request made while a
 * login is open replaces the waiting one. Graph answers return to onAPI, told apart by the tag
 * given with the request. Friend answers are parsed into maps, and the friends' ids go on to
 * MyChartsMgr, whose score answers are merged back into _mapFriend.
 */
#include "Classes/Platform/MyFBMgr.h"

#include <cstdlib>

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

#include "Classes/Frame/MyDebug.h"
#include "Classes/Platform/MyChartsMgr.h"
#include "Classes/UI/MyUIMgr.h"

MyFBMgr* MyFBMgr::_poInstance = nullptr;

const char* const MyFBMgr::_SZ_TITLE = "Cryptrail \xE5\xA2\x93\xE7\xA9\xB4\xE4\xB9\x8B\xE8\xB7\xAF";
const char* const MyFBMgr::_SZ_APP_LINK_URL = "https://fb.me/cryptrail";
const char* const MyFBMgr::_SZ_PREVIEW_IMAGE_URL = "https://cryptrail.org/share/invite.png";

namespace {

const char* const _SZ_USER_FRIENDS = "user_friends";
// The invitable lists ask for no picture, so PictureUrl stays empty for those entries.
const char* const _SZ_FRIEND_LIST_FIELDS = "id,name";
const char* const _SZ_FRIEND_FIELDS = "id,name,picture.type(square).width(100).height(100)";

FacebookPlugin* Plugin() {
    return FacebookPlugin::GetBinding();
}

// Looks up a member without trusting the shape of the JSON: FindMember may be used only on an
// object, so any other type gives null, as does a missing name. The result points into the
// document and is valid only as long as that document lives.
const rapidjson::Value* ObjectMember(const rapidjson::Value& roObject, const char* szName) {
    if (!roObject.IsObject())
        return nullptr;
    auto oFound = roObject.FindMember(szName);
    if (oFound == roObject.MemberEnd())
        return nullptr;
    return &oFound->value;
}

}  // namespace

MyFBMgr* MyFBMgr::GetInstance() {
    if (!_poInstance)
        _poInstance = new MyFBMgr();
    return _poInstance;
}

void MyFBMgr::Release() {
    // The destructor still needs to compare itself with the plug-in's listener, so detaching
    // happens inside this delete. Without an instance the delete does nothing.
    delete _poInstance;
    _poInstance = nullptr;
}

MyFBMgr::~MyFBMgr() {
    // The plug-in outlives the manager: an answer still on its way must not reach freed memory.
    FacebookPlugin* poPlugin = Plugin();
    // The listener is removed only if it is this object; one that somebody else has set since then
    // stays in place.
    if (poPlugin && poPlugin->getListener() == this)
        poPlugin->removeListener();
}

void MyFBMgr::FBLink() {
    _eAction = eFBAction_Link;
    FBLoginThenDoAction();
}

void MyFBMgr::FBShare(const std::string& strLink, const std::string& strTitle,
                      const std::string& strText, const std::string& strPicture) {
    // The share data is kept in a member because the dialog may open only after a login, when the
    // caller's strings may be gone. A second FBShare before that overwrites it.
    _oShareInfo.type = 1;
    _oShareInfo.link = strLink;
    _oShareInfo.title = strTitle;
    _oShareInfo.text = strText;
    _oShareInfo.image = strPicture;
    _eAction = eFBAction_Share;
    FBLoginThenDoAction();
}

void MyFBMgr::FBInviteFriendsWithID() {
    _eAction = eFBAction_InviteFriendsWithID;
    FBLoginThenDoAction();
}

void MyFBMgr::FBInviteFriendsWithDialog() {
    _eAction = eFBAction_InviteFriendsWithDialog;
    FBLoginThenDoAction();
}

void MyFBMgr::FBGetFriends() {
    _eAction = eFBAction_GetFriends;
    FBLoginThenDoAction();
}

void MyFBMgr::FBGetInvitableFriends() {
    _eAction = eFBAction_GetInvitableFriend;
    FBLoginThenDoAction();
}

// Entry point shared by the requests. _eAction must be set before the call, since a logged-in
// player gets the action immediately and otherwise onLogin reads it later.
void MyFBMgr::FBLoginThenDoAction() {
    FacebookPlugin* poPlugin = Plugin();
    if (!poPlugin) {
        MyDebug::Log(LogType_Facebook, "Facebook plug-in missing, action %d dropped",
                     static_cast<int>(_eAction));
        return;
    }
    // The listener has to be in place before login() or any request, because the answers are
    // delivered to it. When it is already this object it is left alone.
    if (poPlugin->getListener() != this) {
        poPlugin->removeListener();
        poPlugin->setListener(this);
    }
    if (!poPlugin->isLoggedIn()) {
        // The action stays pending in _eAction; onLogin continues it on success.
        poPlugin->login();
        return;
    }
    MyDebug::Log(LogType_Facebook, "Already Login");
    FBDoAction(false);
}

// Runs the pending action. bAfterCallback is true when onLogin or onPermission leads here and
// false when the player was already logged in. _eAction is not cleared, which lets the same action
// run again once a permission is granted and lets onGetUserInfo see what was asked.
void MyFBMgr::FBDoAction(bool bAfterCallback) {
    FacebookPlugin* poPlugin = Plugin();
    if (!poPlugin)
        return;
    switch (_eAction) {
        case eFBAction_Link:
            // For a player already logged in, the "me" request starts the link and onAPI finishes
            // it under the tag MyInfo. After a callback nothing is sent from here; onGetUserInfo
            // makes the link while this action is pending.
            if (!bAfterCallback) {
                MyDebug::Log(LogType_Facebook, "FBDoAction eFBAction_Link api me");
                poPlugin->api("me", "GET", {}, "MyInfo");
            }
            break;
        case eFBAction_Share:
            poPlugin->share(_oShareInfo);
            break;
        case eFBAction_InviteFriendsWithID:
            // Without the permission this pass only asks for it and ends. When onPermission
            // reports success, FBDoAction runs again and the check can pass. The friend and invite
            // cases below work the same way.
            if (FBCheckPermission(_SZ_USER_FRIENDS)) {
                poPlugin->api("/me/invitable_friends", "GET",
                              {{"fields", _SZ_FRIEND_LIST_FIELDS}, {"limit", "100"}},
                              "InviteFriendsWithID");
            }
            break;
        case eFBAction_InviteFriendsWithDialog:
            if (FBCheckPermission(_SZ_USER_FRIENDS))
                poPlugin->inviteFriendsWithDialog(_SZ_APP_LINK_URL, _SZ_PREVIEW_IMAGE_URL);
            break;
        case eFBAction_GetFriends:
            if (FBCheckPermission(_SZ_USER_FRIENDS)) {
                // Old friends are dropped only when a new request really goes out, so a missing
                // permission leaves the present list untouched.
                _mapFriend.clear();
                MyDebug::Log(LogType_Facebook, "fetchFriends");
                poPlugin->api("/me/friends", "GET",
                              {{"fields", _SZ_FRIEND_FIELDS}, {"limit", "100"}}, "GetFriends");
            }
            break;
        case eFBAction_GetInvitableFriend:
            if (FBCheckPermission(_SZ_USER_FRIENDS)) {
                // The selection is emptied with the list it was drawn from, and the ready flag
                // goes down until onAPI receives the new answer.
                _mapInvitable.clear();
                _mapInviteSelect.clear();
                _bInvitableReady = false;
                poPlugin->api("/me/invitable_friends", "GET",
                              {{"fields", _SZ_FRIEND_LIST_FIELDS}, {"limit", "100"}},
                              "GetInvitableFriends");
                MyDebug::Log(LogType_Facebook, "eFBAction_GetInvitableFriend");
            }
            break;
        case eFBAction_None:
            break;
    }
}

// False means "not now": the plug-in may just have been asked, and its reply comes through
// onPermission. Callers should stop and let that callback repeat the action.
bool MyFBMgr::FBCheckPermission(const std::string& strPermission) {
    FacebookPlugin* poPlugin = Plugin();
    if (!poPlugin)
        return false;
    for (const std::string& strGranted : poPlugin->getPermissionList()) {
        if (strGranted == strPermission) {
            MyDebug::Log(LogType_Facebook, "permission allow, permission = %s",
                         strPermission.c_str());
            return true;
        }
    }
    // Publish and read permissions have separate plug-in calls. A name that matches neither branch
    // is not requested at all and just gives false.
    if (strPermission == "publish_actions") {
        poPlugin->requestPublishPermissions({strPermission});
    } else if (strPermission == _SZ_USER_FRIENDS || strPermission == "public_profile") {
        poPlugin->requestReadPermissions({strPermission});
    }
    return false;
}

void MyFBMgr::FBInviteFriends(const std::vector<std::string>& vecInviteIds) {
    if (vecInviteIds.empty()) {
        // The dialog keeps its selection open; the plug-in is not asked to invite nobody.
        MyDebug::Log(LogType_Facebook, "FBInviteFriends no friend selected");
        return;
    }
    for (const std::string& strID : vecInviteIds)
        MyDebug::Log(LogType_Facebook, "FBInviteFriends FB Name = %s", strID.c_str());
    // The ids go straight to the plug-in without touching _eAction, so a pending action is not
    // disturbed.
    if (FacebookPlugin* poPlugin = Plugin())
        poPlugin->inviteFriendsWithInviteIds(vecInviteIds, _SZ_TITLE, _SZ_TITLE);
}

// Shuffles by giving each friend a random key from 0 to 999999 and letting the map sort by it.
// Keys 512, 7 and 90001 for friends A, B and C give the order B, A, C. If two friends draw the
// same key, the later one takes the place of the earlier and the draw has one candidate fewer.
const std::map<std::string, std::string>& MyFBMgr::GenerateRandomInviteFriends() {
    std::map<long, const FriendData*> mapShuffled;
    // The map holds pointers into _mapInvitable, which is fine because that map does not change
    // before this function ends.
    for (const auto& oEntry : _mapInvitable)
        mapShuffled[lrand48() % 1000000] = &oEntry.second;
    std::size_t uTaken = 0;
    for (const auto& oEntry : mapShuffled) {
        if (uTaken == _INVITE_SELECT_MAX)
            break;
        // Entries are added to the earlier selection, which is emptied only when a new invitable
        // list is requested. uTaken counts this draw alone, so repeated calls can bring the map
        // above _INVITE_SELECT_MAX.
        _mapInviteSelect[oEntry.second->FBID] = oEntry.second->FBName;
        ++uTaken;
    }
    return _mapInviteSelect;
}

std::vector<FriendData> MyFBMgr::GetFriendDataList() const {
    std::vector<FriendData> vecList;
    vecList.reserve(_mapFriend.size());
    for (const auto& oEntry : _mapFriend)
        vecList.push_back(oEntry.second);
    return vecList;
}

// Writes only the Facebook side of a known friend, while SetFriendRankData writes only the score
// side. Because the two touch different fields, either answer can arrive first without wiping the
// other.
void MyFBMgr::SetFriendFBData(FriendData& roData) {
    auto oFound = _mapFriend.find(roData.FBID);
    if (oFound == _mapFriend.end()) {
        _mapFriend[roData.FBID] = roData;
        return;
    }
    oFound->second.FBName = roData.FBName;
    oFound->second.PictureUrl = roData.PictureUrl;
}

void MyFBMgr::SetFriendRankData(FriendData& roData) {
    auto oFound = _mapFriend.find(roData.FBID);
    if (oFound == _mapFriend.end()) {
        _mapFriend[roData.FBID] = roData;
        return;
    }
    // The Facebook name and picture of the stored entry stay as they are; roData has them empty
    // when it comes from the ranking service.
    oFound->second.PlayerName = roData.PlayerName;
    oFound->second.BestRecord = roData.BestRecord;
}

void MyFBMgr::RemoveNoNameFriendData() {
    for (auto oEntry = _mapFriend.begin(); oEntry != _mapFriend.end();) {
        if (oEntry->second.PlayerName.empty()) {
            // erase returns the next entry. Stepping on from the erased iterator would be
            // undefined, which is why the loop header has no increment.
            oEntry = _mapFriend.erase(oEntry);
        } else {
            ++oEntry;
        }
    }
}

// Adds to rmapTarget without clearing it, so callers pass an empty map or clear theirs first. If
// an id appears twice, the later element wins.
bool MyFBMgr::ReadFBFriendDataFromJson(const std::string& strJson,
                                       std::map<std::string, FriendData>& rmapTarget) {
    rapidjson::Document oDoc;
    // The iterative parser keeps deep nesting from outside off the call stack.
    oDoc.Parse<rapidjson::kParseIterativeFlag>(strJson.data(), strJson.size());
    if (oDoc.HasParseError()) {
        MyDebug::Log(LogType_Facebook, "JsonReader parse FB Data error %s",
                     rapidjson::GetParseError_En(oDoc.GetParseError()));
        return false;
    }
    // Valid JSON without a "data" array, such as an error object, adds nothing and still returns
    // true. The return value therefore tells only whether the text could be parsed.
    const rapidjson::Value* poData = ObjectMember(oDoc, "data");
    if (!poData || !poData->IsArray())
        return true;
    for (const rapidjson::Value& roElement : poData->GetArray()) {
        const rapidjson::Value* poID = ObjectMember(roElement, "id");
        const rapidjson::Value* poName = ObjectMember(roElement, "name");
        if (!poID || !poName || !poID->IsString() || !poName->IsString())
            continue;
        // Built with the explicit length so that a zero inside the id is kept and can be found
        // below. Such an id would cut the list short when it is later passed on as a C string.
        std::string strID(poID->GetString(), poID->GetStringLength());
        // An id must not split the ";"-separated list sent to the ranking service.
        if (strID.empty() || strID.find(';') != std::string::npos ||
            strID.find('\0') != std::string::npos) {
            MyDebug::Log(LogType_Facebook, "FB Id skipped");
            continue;
        }
        FriendData oFriend;
        oFriend.FBID = strID;
        oFriend.FBName.assign(poName->GetString(), poName->GetStringLength());
        MyDebug::Log(LogType_Facebook, "FB Name = %s", oFriend.FBName.c_str());
        MyDebug::Log(LogType_Facebook, "FB Id = %s", oFriend.FBID.c_str());
        // The address sits at picture.data.url. Each step passes null on when the one before it is
        // missing, so a friend without a usable picture is still stored, with an empty PictureUrl.
        const rapidjson::Value* poPicture = ObjectMember(roElement, "picture");
        const rapidjson::Value* poPictureData =
            poPicture ? ObjectMember(*poPicture, "data") : nullptr;
        const rapidjson::Value* poUrl =
            poPictureData ? ObjectMember(*poPictureData, "url") : nullptr;
        if (poUrl && poUrl->IsString()) {
            oFriend.PictureUrl.assign(poUrl->GetString(), poUrl->GetStringLength());
            MyDebug::Log(LogType_Facebook, "FB Picture Url = %s", oFriend.PictureUrl.c_str());
        }
        rmapTarget[oFriend.FBID] = oFriend;
    }
    return true;
}

// A failed login ends here and the action does not run. On success the pending action continues,
// whichever request set it.
void MyFBMgr::onLogin(bool bOk, const std::string&) {
    if (!bOk) {
        MyDebug::Log(LogType_Facebook, "DelayLogin fail");
        return;
    }
    MyDebug::Log(LogType_Facebook, "DelayLogin");
    FBDoAction(true);
}

void MyFBMgr::onSharedSuccess(const std::string& strMessage) {
    MyDebug::Log(LogType_Facebook, "share success msg = %s", strMessage.c_str());
    MyUIMgr* poUI = MyUIMgr::GetInstance();
    // The panel is the one _iShareUIIndex names when the answer arrives, not when the share was
    // started.
    poUI->RunUI(poUI->_iShareUIIndex, UIRun_ShareResult);
}

void MyFBMgr::onSharedFailed(const std::string& strMessage) {
    MyDebug::Log(LogType_Facebook, "share failed msg = %s", strMessage.c_str());
}

void MyFBMgr::onSharedCancel() {
    MyDebug::Log(LogType_Facebook, "##FB onSharedCancel");
    MyUIMgr* poUI = MyUIMgr::GetInstance();
    poUI->RunUI(poUI->_iShareUIIndex, UIRun_ShareResult);
}

// Sorts Graph answers by the tag FBDoAction attached to the request; a tag without a branch here
// is only logged.
void MyFBMgr::onAPI(const std::string& strTag, const std::string& strAnswer) {
    MyDebug::Log(LogType_Facebook, "onAPI key %s", strTag.c_str());
    MyDebug::Log(LogType_Facebook, "onAPI %s", strAnswer.c_str());
    if (strTag == "MyInfo") {
        FacebookPlugin* poPlugin = Plugin();
        if (!poPlugin)
            return;
        // The answer text is not parsed for the id: its arrival shows that the login works, and
        // the id is taken from the plug-in. FBLink then asks the cloud service for the record,
        // which comes back in MyChartsMgr::FBLinkResponse.
        _strUserID = poPlugin->getUserID();
        MyChartsMgr::GetInstance()->FBLink(_strUserID.c_str());
    } else if (strTag == "GetFriends") {
        OnFriendsAnswer(strAnswer);
    } else if (strTag == "GetInvitableFriends") {
        _mapInvitable.clear();
        ReadFBFriendDataFromJson(strAnswer, _mapInvitable);
        // Ready means that an answer has come in. It is set even when the text could not be parsed
        // or held no friends, so readers must be prepared for an empty map.
        _bInvitableReady = true;
    }
}

void MyFBMgr::OnFriendsAnswer(const std::string& strAnswer) {
    // The answer is read into its own map, so the id list holds just the friends of this answer
    // and not the older entries of _mapFriend.
    std::map<std::string, FriendData> mapAnswer;
    ReadFBFriendDataFromJson(strAnswer, mapAnswer);
    std::string strIDs;
    for (auto& oEntry : mapAnswer) {
        // The separator goes in front of each id but the first, so the ids 12 and 34 give "12;34"
        // with no ";" at either end.
        if (!strIDs.empty())
            strIDs += ";";
        strIDs += oEntry.first;
        SetFriendFBData(oEntry.second);
    }
    // Without ids there is nothing to ask the ranking service.
    if (mapAnswer.empty())
        return;
    MyDebug::Log(LogType_Facebook, "onAPI Data = %s", strIDs.c_str());
    // The friends are already in _mapFriend at this point, so the scores that come back find their
    // entries and only add nickname and record. The finishing answer then removes those that got
    // no nickname.
    MyChartsMgr::GetInstance()->GetFriendData(strIDs.c_str());
}

void MyFBMgr::onPermission(bool bOk, const std::string&) {
    if (!bOk) {
        MyDebug::Log(LogType_Facebook, "onPermission fail");
        return;
    }
    MyDebug::Log(LogType_Facebook, "onPermission");
    // Repeats the action that stopped in FBCheckPermission. A refusal is only logged, and the
    // action does not run.
    FBDoAction(true);
}

void MyFBMgr::onFetchFriends(bool, const std::string&) {}

// Only logs the entries. _mapInvitable is filled from the Graph answer in onAPI, not from here.
void MyFBMgr::onRequestInvitableFriends(const std::vector<FacebookInvitableFriend>& vecFriends) {
    MyDebug::Log(LogType_Facebook, "onRequestInvitableFriends %s",
                 std::to_string(vecFriends.size()).c_str());
    for (const FacebookInvitableFriend& roFriend : vecFriends) {
        MyDebug::Log(LogType_Facebook, "----------");
        MyDebug::Log(LogType_Facebook, "%s", roFriend.inviteId.c_str());
        MyDebug::Log(LogType_Facebook, "%s", roFriend.name.c_str());
    }
}

void MyFBMgr::onInviteFriendsWithInviteIdsResult(bool bOk, const std::string& strMessage) {
    // The resident panel hears only of success; a failure leaves nothing but the log line.
    // onInviteFriendsResult does the same for the dialog.
    if (bOk)
        MyUIMgr::GetInstance()->RunUI(UIIndex_StayResident, UIRun_ShareResult);
    MyDebug::Log(LogType_Facebook, "onInviteFriendsWithInviteIdsResult %d, msg = %s", bOk ? 1 : 0,
                 strMessage.c_str());
}

void MyFBMgr::onInviteFriendsResult(bool bOk, const std::string& strMessage) {
    if (bOk)
        MyUIMgr::GetInstance()->RunUI(UIIndex_StayResident, UIRun_ShareResult);
    MyDebug::Log(LogType_Facebook, "onInviteFriendsResult %d, msg = %s", bOk ? 1 : 0,
                 strMessage.c_str());
}

void MyFBMgr::onGetUserInfo(const FacebookUserInfo& roUser) {
    MyDebug::Log(LogType_Facebook,
                 "Facebook id:'%s' name:'%s' last_name:'%s' first_name:'%s' email:'%s' "
                 "installed:'%d'",
                 roUser.id.c_str(), roUser.name.c_str(), roUser.lastName.c_str(),
                 roUser.firstName.c_str(), roUser.email.c_str(), roUser.installed ? 1 : 0);
    // User info can arrive while another action is pending, and only a link request may start the
    // cloud link.
    if (_eAction != eFBAction_Link)
        return;
    FacebookPlugin* poPlugin = Plugin();
    // Without a plug-in to ask, the id carried by the answer itself is stored.
    _strUserID = poPlugin ? poPlugin->getUserID() : roUser.id;
    MyChartsMgr::GetInstance()->FBLink(roUser.id.c_str());
}
