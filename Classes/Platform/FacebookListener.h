#pragma once

#include <string>
#include <vector>

// The logged-in user as the Facebook plug-in reports it.
struct FacebookUserInfo {
    std::string id;
    std::string name;
    std::string lastName;
    std::string firstName;
    std::string email;
    bool installed = false;
};

// One entry of the plug-in's invitable-friends record: the invite id and the name.
struct FacebookInvitableFriend {
    std::string inviteId;
    std::string name;
};

// The listener interface of the Facebook plug-in: its answers, always delivered on the game's
// main thread, in this slot order.
class FacebookListener {
  public:
    virtual ~FacebookListener() = default;

    virtual void onLogin(bool bOk, const std::string& strMessage) = 0;
    virtual void onSharedSuccess(const std::string& strMessage) = 0;
    virtual void onSharedFailed(const std::string& strMessage) = 0;
    virtual void onSharedCancel() = 0;
    // The answer of a Graph request, with the tag the request was sent with.
    virtual void onAPI(const std::string& strTag, const std::string& strAnswer) = 0;
    virtual void onPermission(bool bOk, const std::string& strMessage) = 0;
    virtual void onFetchFriends(bool bOk, const std::string& strMessage) = 0;
    virtual void onRequestInvitableFriends(
        const std::vector<FacebookInvitableFriend>& vecFriends) = 0;
    virtual void onInviteFriendsWithInviteIdsResult(bool bOk, const std::string& strMessage) = 0;
    virtual void onInviteFriendsResult(bool bOk, const std::string& strMessage) = 0;
    virtual void onGetUserInfo(const FacebookUserInfo& roUser) = 0;
};
