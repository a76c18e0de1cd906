#pragma once

#include <map>
#include <string>
#include <vector>

#include "Classes/Platform/FacebookListener.h"

// A pending share: type 1 is a link share.
struct FacebookShareInfo {
    int type = 0;
    std::string link;
    std::string title;
    std::string text;
    std::string image;
};

// The Facebook plug-in as the game uses it. Every request is answered later through the one
// listener, on the main thread. The host installs a binding with SetBinding (not owned): the
// phone's JNI binding of the plug-in, or the desktop's scripted stand-in. Without a binding
// the game's requests are logged and dropped.
class FacebookPlugin {
  public:
    virtual ~FacebookPlugin() = default;

    static FacebookPlugin* GetBinding() { return _poBinding; }
    static void SetBinding(FacebookPlugin* poBinding) { _poBinding = poBinding; }

    virtual void init() = 0;
    virtual void setListener(FacebookListener* poListener) = 0;
    virtual FacebookListener* getListener() const = 0;
    virtual void removeListener() = 0;
    virtual bool isLoggedIn() const = 0;
    virtual void login() = 0;
    // The logged-in user's id; empty before a login.
    virtual std::string getUserID() const = 0;
    virtual std::vector<std::string> getPermissionList() const = 0;
    virtual void requestReadPermissions(const std::vector<std::string>& vecPermissions) = 0;
    virtual void requestPublishPermissions(const std::vector<std::string>& vecPermissions) = 0;
    // A Graph request; the answer comes back in onAPI with strTag.
    virtual void api(const std::string& strPath, const std::string& strMethod,
                     const std::map<std::string, std::string>& mapParams,
                     const std::string& strTag) = 0;
    virtual void share(const FacebookShareInfo& roInfo) = 0;
    virtual void inviteFriendsWithDialog(const std::string& strAppLinkUrl,
                                         const std::string& strPreviewImageUrl) = 0;
    virtual void inviteFriendsWithInviteIds(const std::vector<std::string>& vecInviteIds,
                                            const std::string& strTitle,
                                            const std::string& strText) = 0;

  private:
    static inline FacebookPlugin* _poBinding = nullptr;
};
