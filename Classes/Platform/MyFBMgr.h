#pragma once

#include <map>
#include <string>
#include <vector>

#include "Classes/Platform/FacebookListener.h"
#include "Classes/Platform/FacebookPlugin.h"
#include "Classes/Platform/FriendData.h"

// What FBDoAction does once the player is logged in; stored as int.
enum FBAction : int {
    eFBAction_None = 0,
    eFBAction_Link = 1,
    eFBAction_Share = 2,
    eFBAction_InviteFriendsWithID = 3,
    eFBAction_InviteFriendsWithDialog = 4,
    eFBAction_GetFriends = 5,
    eFBAction_GetInvitableFriend = 6,
};

// The game's single user of the Facebook plug-in: logs in, asks for permissions, sends Graph
// requests, opens the share and invite dialogs and keeps the friend collections. Every request
// sets one pending action and logs in first; the plug-in's answers arrive as the listener
// callbacks, on the main thread.
class MyFBMgr : public FacebookListener {
  public:
    static MyFBMgr* GetInstance();
    // Stops listening to the plug-in, then destroys the manager.
    static void Release();

    void FBLink();
    void FBShare(const std::string& strLink, const std::string& strTitle,
                 const std::string& strText, const std::string& strPicture);
    void FBInviteFriendsWithID();
    void FBInviteFriendsWithDialog();
    void FBGetFriends();
    void FBGetInvitableFriends();
    // Invites by invite id, without a login check; an empty list invites nobody.
    void FBInviteFriends(const std::vector<std::string>& vecInviteIds);
    // Up to ten invitable friends drawn at random, added to _mapInviteSelect (invite id to
    // name), which is returned.
    const std::map<std::string, std::string>& GenerateRandomInviteFriends();
    // A copy of every friend, by Facebook id.
    std::vector<FriendData> GetFriendDataList() const;
    // A friend from a Graph answer: stored whole when new, else only its name and picture.
    void SetFriendFBData(FriendData& roData);
    // A friend score from the ranking service: stored whole when new, else only its nickname
    // and best record.
    void SetFriendRankData(FriendData& roData);
    // Keeps only the friends who play (a nickname arrived).
    void RemoveNoNameFriendData();
    // True when granted; otherwise asks for it (when it is one the game knows) and says false.
    bool FBCheckPermission(const std::string& strPermission);

    // Reads the "data" array of a Graph answer into rmapTarget by "id". Elements that are not
    // objects, lack a string "id" or "name", or whose id is empty or holds ";" are skipped;
    // the picture address is read only through objects. The parse needs no deep recursion.
    // False (logged) when the text is not JSON.
    static bool ReadFBFriendDataFromJson(const std::string& strJson,
                                         std::map<std::string, FriendData>& rmapTarget);

    // Listener callbacks.
    void onLogin(bool bOk, const std::string& strMessage) override;
    void onSharedSuccess(const std::string& strMessage) override;
    void onSharedFailed(const std::string& strMessage) override;
    void onSharedCancel() override;
    void onAPI(const std::string& strTag, const std::string& strAnswer) override;
    void onPermission(bool bOk, const std::string& strMessage) override;
    void onFetchFriends(bool bOk, const std::string& strMessage) override;
    void onRequestInvitableFriends(const std::vector<FacebookInvitableFriend>& vecFriends) override;
    void onInviteFriendsWithInviteIdsResult(bool bOk, const std::string& strMessage) override;
    void onInviteFriendsResult(bool bOk, const std::string& strMessage) override;
    void onGetUserInfo(const FacebookUserInfo& roUser) override;

    FBAction _eAction = eFBAction_None;
    // The player's Facebook id, set when the link is made.
    std::string _strUserID;
    FacebookShareInfo _oShareInfo;
    std::map<std::string, FriendData> _mapFriend;
    std::map<std::string, FriendData> _mapInvitable;
    std::map<std::string, std::string> _mapInviteSelect;
    bool _bInvitableReady = false;

    // The game's title in its two languages, one blank between: every share and invitation.
    static const char* const _SZ_TITLE;
    static const char* const _SZ_APP_LINK_URL;
    static const char* const _SZ_PREVIEW_IMAGE_URL;
    static constexpr std::size_t _INVITE_SELECT_MAX = 10;

  private:
    MyFBMgr() = default;
    ~MyFBMgr() override;
    void FBLoginThenDoAction();
    void FBDoAction(bool bAfterCallback);
    void OnFriendsAnswer(const std::string& strAnswer);
    static MyFBMgr* _poInstance;
};
