#pragma once

#include <jni.h>

#include <memory>
#include <string>
#include <vector>

#include "Classes/Platform/FacebookPlugin.h"

// The phone's binding of the Facebook plug-in: each operation is a static method of the
// plug-in's Java class (the Java side implements them over the Facebook SDK), and the
// listener callbacks are that class's native methods, which copy their arguments and hand
// them to the listener on the main thread through the main-thread queue. The Java side
// (docs/facebook.md lists every method and signature):
//   static void init(); static boolean isLoggedIn(); static void login();
//   static String getUserID(); static String[] getPermissionList();
//   static void requestReadPermissions(String[]); static void requestPublishPermissions(String[]);
//   static void api(String path, String method, String[] keysAndValues, String tag);
//   static void share(int type, String link, String title, String text, String image);
//   static void inviteFriendsWithDialog(String appLinkUrl, String previewImageUrl);
//   static void inviteFriendsWithInviteIds(String[] ids, String title, String text);
// and declares the natives onLogin(boolean, String), onSharedSuccess(String),
// onSharedFailed(String), onSharedCancel(), onAPI(String tag, String answer),
// onPermission(boolean, String), onFetchFriends(boolean, String),
// onRequestInvitableFriends(String[] idsAndNames), onInviteFriendsWithInviteIdsResult(boolean,
// String), onInviteFriendsResult(boolean, String), onGetUserInfo(String id, String name,
// String lastName, String firstName, String email, boolean installed).
class FacebookPluginBinding : public FacebookPlugin {
  public:
    // className in JNI form ("org/cryptrail/app/FacebookPlugin"); null (logged) when missing.
    static std::unique_ptr<FacebookPluginBinding> create(JavaVM* vm, const char* className);
    ~FacebookPluginBinding() override;

    void init() override;
    void setListener(FacebookListener* listener) override { listener_ = listener; }
    FacebookListener* getListener() const override { return listener_; }
    void removeListener() override { listener_ = nullptr; }
    bool isLoggedIn() const override;
    void login() override;
    std::string getUserID() const override;
    std::vector<std::string> getPermissionList() const override;
    void requestReadPermissions(const std::vector<std::string>& permissions) override;
    void requestPublishPermissions(const std::vector<std::string>& permissions) override;
    void api(const std::string& path, const std::string& method,
             const std::map<std::string, std::string>& params, const std::string& tag) override;
    void share(const FacebookShareInfo& info) override;
    void inviteFriendsWithDialog(const std::string& appLinkUrl,
                                 const std::string& previewImageUrl) override;
    void inviteFriendsWithInviteIds(const std::vector<std::string>& inviteIds,
                                    const std::string& title, const std::string& text) override;

    int getRegisteredNativeCount() const { return registeredNatives_; }

  private:
    FacebookPluginBinding(JavaVM* vm, jclass globalClass);
    JNIEnv* getEnv() const;
    // The static method, or null (logged, exception cleared).
    jmethodID method(JNIEnv* env, const char* name, const char* signature) const;
    void callVoid(const char* name, const char* signature, ...) const;

    JavaVM* vm_;
    jclass class_;
    FacebookListener* listener_ = nullptr;
    int registeredNatives_ = 0;
};
