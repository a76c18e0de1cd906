#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Classes/Platform/FacebookPlugin.h"

class DesktopServiceStore;

// The desktop's stand-in for the Facebook plug-in, scripted by a JSON profile: the user, the
// permissions granted from the start, the friends who play (with their nickname and best
// floors, which it writes into the local ranking service so friend scores come back), the
// invitable friends, and the answer to each kind of request. Every answer is posted to the
// main-thread queue, so the listener hears it at the start of a later frame, as from the
// phone's plug-in. Format: docs/facebook.md.
class DesktopFacebookPlugin : public FacebookPlugin {
  public:
    enum class Answer { Success, Refusal, Cancel };
    // The requests a profile scripts; each takes a list of answers used in turn, the last one
    // repeating.
    enum class Request {
        Login,
        ReadPermissions,
        PublishPermissions,
        Graph,
        Share,
        InviteDialog,
        InviteIds,
        Count
    };

    struct Friend {
        std::string id;
        std::string name;
        std::string pictureUrl;
        // Empty: a friend with the game installed who has no ranking record yet.
        std::string playerName;
        int bestRecord = 0;
    };
    struct Profile {
        FacebookUserInfo user;
        bool loggedIn = false;
        std::vector<std::string> permissions;
        std::vector<Friend> friends;
        std::vector<FacebookInvitableFriend> invitableFriends;
        std::vector<Answer> answers[static_cast<int>(Request::Count)];
    };

    // Reads a profile; false with a message naming the file and the fault.
    static bool loadProfile(const std::string& path, Profile& profile, std::string& error);
    static bool parseProfile(const std::string& text, Profile& profile, std::string& error);

    explicit DesktopFacebookPlugin(Profile profile);
    ~DesktopFacebookPlugin() override;

    // Gives every friend who plays a record in the ranking service.
    void publishFriendRecords(DesktopServiceStore& store) const;

    void init() override;
    void setListener(FacebookListener* listener) override { listener_ = listener; }
    FacebookListener* getListener() const override { return listener_; }
    void removeListener() override { listener_ = nullptr; }
    bool isLoggedIn() const override { return loggedIn_; }
    void login() override;
    std::string getUserID() const override { return loggedIn_ ? profile_.user.id : std::string(); }
    std::vector<std::string> getPermissionList() const override { return granted_; }
    void requestReadPermissions(const std::vector<std::string>& permissions) override;
    void requestPublishPermissions(const std::vector<std::string>& permissions) override;
    void api(const std::string& path, const std::string& method,
             const std::map<std::string, std::string>& params, const std::string& tag) override;
    void share(const FacebookShareInfo& info) override;
    void inviteFriendsWithDialog(const std::string& appLinkUrl,
                                 const std::string& previewImageUrl) override;
    void inviteFriendsWithInviteIds(const std::vector<std::string>& inviteIds,
                                    const std::string& title, const std::string& text) override;

    // The Graph answer the stand-in gives for a path now (for tests and the log).
    std::string graphAnswer(const std::string& path) const;

  private:
    Answer nextAnswer(Request request);
    void requestPermissions(const std::vector<std::string>& permissions, Request request);
    // Runs `deliver` with the listener of the moment at the start of the next frame; nothing
    // happens when there is none by then.
    template <typename Deliver>
    void post(Deliver deliver);

    Profile profile_;
    bool loggedIn_ = false;
    std::vector<std::string> granted_;
    std::size_t used_[static_cast<int>(Request::Count)] = {};
    FacebookListener* listener_ = nullptr;
    // Cleared when the stand-in goes, so answers still queued are dropped.
    std::shared_ptr<bool> alive_;
};
