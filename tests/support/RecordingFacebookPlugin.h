/*
 * Stands in for the Facebook plug-in and writes requests down as text lines in calls, in the order
 * they come. Nothing is answered by itself: a test sets loggedIn, userID and permissions for the
 * queries, and reaches the game's callbacks through listener. The constructor makes the object the
 * current binding and the destructor clears it to null, without bringing back an earlier one, so
 * two of these should not overlap.
 */
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "Classes/Platform/FacebookPlugin.h"

// A Facebook plug-in for tests: records every request as one line ("login", "api PATH METHOD
// TAG k=v,...", "read user_friends", ...) and answers nothing; tests call the listener.
// Installs itself as the game's binding while it lives.
class RecordingFacebookPlugin : public FacebookPlugin {
  public:
    RecordingFacebookPlugin() { FacebookPlugin::SetBinding(this); }
    ~RecordingFacebookPlugin() override { FacebookPlugin::SetBinding(nullptr); }

    void init() override { calls.push_back("init"); }
    // Keeps the bare pointer and does not own it, so the listener has to outlive its use here.
    void setListener(FacebookListener* poListener) override { listener = poListener; }
    FacebookListener* getListener() const override { return listener; }
    void removeListener() override { listener = nullptr; }
    bool isLoggedIn() const override { return loggedIn; }
    void login() override { calls.push_back("login"); }
    std::string getUserID() const override { return userID; }
    std::vector<std::string> getPermissionList() const override { return permissions; }
    void requestReadPermissions(const std::vector<std::string>& vecNames) override {
        calls.push_back("read " + Join(vecNames));
    }
    void requestPublishPermissions(const std::vector<std::string>& vecNames) override {
        calls.push_back("publish " + Join(vecNames));
    }
    void api(const std::string& strPath, const std::string& strMethod,
             const std::map<std::string, std::string>& mapParams,
             const std::string& strTag) override {
        std::string strLine = "api " + strPath + " " + strMethod + " " + strTag;
        std::string strParams;
        // The map is walked in key order, so the line does not depend on the order of insertion:
        // b=2 and a=1 for path "me", method "GET" and tag "t" give "api me GET t a=1,b=2".
        for (const auto& oEntry : mapParams)
            strParams += (strParams.empty() ? "" : ",") + oEntry.first + "=" + oEntry.second;
        // Without parameters the line ends at the tag, with no trailing space.
        calls.push_back(strParams.empty() ? strLine : strLine + " " + strParams);
    }
    void share(const FacebookShareInfo& roInfo) override {
        calls.push_back("share " + std::to_string(roInfo.type) + " " + roInfo.link + " " +
                        roInfo.title + " " + roInfo.text + " " + roInfo.image);
    }
    void inviteFriendsWithDialog(const std::string& strLink,
                                 const std::string& strPicture) override {
        calls.push_back("invite dialog " + strLink + " " + strPicture);
    }
    void inviteFriendsWithInviteIds(const std::vector<std::string>& vecIDs,
                                    const std::string& strTitle,
                                    const std::string& strText) override {
        // The bar shows where the title ends, since both texts may contain spaces.
        calls.push_back("invite ids " + Join(vecIDs) + " " + strTitle + "|" + strText);
    }

    // Puts commas between names and none at the ends; an empty list gives an empty string.
    static std::string Join(const std::vector<std::string>& vecNames) {
        std::string strText;
        for (const std::string& strName : vecNames)
            strText += (strText.empty() ? "" : ",") + strName;
        return strText;
    }

    std::vector<std::string> calls;
    FacebookListener* listener = nullptr;
    bool loggedIn = false;
    std::string userID = "fb-user";
    std::vector<std::string> permissions;
};
