/*
 * Plays the part of the social network from a JSON profile, without any network access.
 * parseProfile turns the text into a Profile, and the constructor copies the starting login state
 * and permissions out of it into members that later requests change. Each request takes its next
 * scripted answer, updates that state at once, and queues the listener's call through post. Graph
 * requests are answered from the profile by graphAnswer, which also checks the login and the
 * granted permissions. The state is not locked, so requests and queued calls belong on one thread.
 */
#include "platform/desktop/DesktopFacebookPlugin.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <utility>

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "engine/core/Log.h"
#include "engine/core/MainThreadQueue.h"
#include "platform/desktop/DesktopServiceStore.h"

namespace {

using Answer = DesktopFacebookPlugin::Answer;
using Request = DesktopFacebookPlugin::Request;

// The names used as keys in the profile's "answers", in the order of the Request enum: the
// position found here is the index into Profile::answers, so "graph" at 3 must stay level with
// Request::Graph. A new request needs its entry at the same place in both.
const char* const kRequestNames[] = {"login", "readPermissions", "publishPermissions", "graph",
                                     "share", "inviteDialog",    "inviteIds"};

// The wording for the log and for the listener's messages. It differs from the words of a profile,
// where a refusal is written "refusal" and not "refused".
const char* answerText(Answer answer) {
    switch (answer) {
        case Answer::Success:
            return "success";
        case Answer::Refusal:
            return "refused";
        case Answer::Cancel:
            return "cancelled";
    }
    return "";
}

// Accepts the three exact words of a profile; on anything else it returns false and leaves
// `answer` as it was.
bool readAnswer(const rapidjson::Value& value, Answer& answer) {
    if (!value.IsString())
        return false;
    std::string text = value.GetString();
    if (text == "success") {
        answer = Answer::Success;
    } else if (text == "refusal") {
        answer = Answer::Refusal;
    } else if (text == "cancel") {
        answer = Answer::Cancel;
    } else {
        return false;
    }
    return true;
}

// A missing member and one that is not a string both give an empty string, so callers test for
// empty when the member is required.
std::string stringMember(const rapidjson::Value& object, const char* name) {
    auto found = object.FindMember(name);
    if (found == object.MemberEnd() || !found->value.IsString())
        return std::string();
    return std::string(found->value.GetString(), found->value.GetStringLength());
}

// Only the id is required. Without a "player" object playerName stays empty, and
// publishFriendRecords then skips this friend. Wrong types in "id", "name" or "picture" read as
// empty, while a "player" that is not an object or a "bestRecord" such as 12.5 fails the whole
// friend.
bool readFriend(const rapidjson::Value& value, DesktopFacebookPlugin::Friend& entry) {
    if (!value.IsObject())
        return false;
    entry.id = stringMember(value, "id");
    entry.name = stringMember(value, "name");
    entry.pictureUrl = stringMember(value, "picture");
    auto player = value.FindMember("player");
    if (player != value.MemberEnd()) {
        if (!player->value.IsObject())
            return false;
        entry.playerName = stringMember(player->value, "name");
        auto best = player->value.FindMember("bestRecord");
        if (best != player->value.MemberEnd()) {
            if (!best->value.IsInt())
                return false;
            entry.bestRecord = best->value.GetInt();
        }
    }
    return !entry.id.empty();
}

void writeString(rapidjson::Writer<rapidjson::StringBuffer>& writer, const char* key,
                 const std::string& value) {
    writer.Key(key);
    writer.String(value.c_str(), static_cast<rapidjson::SizeType>(value.size()));
}

// Builds {"error":{"message":...}}, the shape in which a Graph failure reaches the listener. The
// writer escapes the message, so a path quoted in it cannot break the JSON.
std::string errorAnswer(const std::string& message) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    writer.StartObject();
    writer.Key("error");
    writer.StartObject();
    writeString(writer, "message", message);
    writer.EndObject();
    writer.EndObject();
    return buffer.GetString();
}

bool contains(const std::vector<std::string>& list, const std::string& value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

}  // namespace

// Puts the path in front of a parse error, so the message tells which profile is at fault.
bool DesktopFacebookPlugin::loadProfile(const std::string& path, Profile& profile,
                                        std::string& error) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        error = "cannot read the Facebook profile " + path;
        return false;
    }
    std::ostringstream text;
    text << file.rdbuf();
    if (!parseProfile(text.str(), profile, error)) {
        error = path + ": " + error;
        return false;
    }
    return true;
}

// Stops at the first fault with a message in `error`. Text that is not a JSON object leaves
// `profile` untouched; after a later fault it holds whatever was read until then, so callers must
// not use it when this returns false.
bool DesktopFacebookPlugin::parseProfile(const std::string& text, Profile& profile,
                                         std::string& error) {
    rapidjson::Document doc;
    // The iterative parser keeps its own stack, so deeply nested text does not use up the call
    // stack.
    doc.Parse<rapidjson::kParseIterativeFlag>(text.data(), text.size());
    if (doc.HasParseError()) {
        error = std::string("not JSON (") + rapidjson::GetParseError_En(doc.GetParseError()) +
                " at byte " + std::to_string(doc.GetErrorOffset()) + ")";
        return false;
    }
    if (!doc.IsObject()) {
        error = "the profile is not an object";
        return false;
    }
    // Starts from an empty profile, so nothing from an earlier parse into the same object is left
    // in the lists.
    profile = Profile();
    auto user = doc.FindMember("user");
    if (user == doc.MemberEnd() || !user->value.IsObject() ||
        stringMember(user->value, "id").empty()) {
        error = "\"user\" needs an object with an \"id\"";
        return false;
    }
    profile.user.id = stringMember(user->value, "id");
    profile.user.name = stringMember(user->value, "name");
    profile.user.firstName = stringMember(user->value, "first_name");
    profile.user.lastName = stringMember(user->value, "last_name");
    profile.user.email = stringMember(user->value, "email");
    auto installed = user->value.FindMember("installed");
    // A user counts as installed unless the profile says otherwise: a missing member gives true,
    // while false or a value that is not a boolean gives false.
    profile.user.installed = installed == user->value.MemberEnd() ||
                             (installed->value.IsBool() && installed->value.GetBool());

    auto loggedIn = doc.FindMember("loggedIn");
    if (loggedIn != doc.MemberEnd()) {
        if (!loggedIn->value.IsBool()) {
            error = "\"loggedIn\" is true or false";
            return false;
        }
        profile.loggedIn = loggedIn->value.GetBool();
    }
    auto permissions = doc.FindMember("permissions");
    if (permissions != doc.MemberEnd()) {
        if (!permissions->value.IsArray()) {
            error = "\"permissions\" is a list of names";
            return false;
        }
        for (const auto& name : permissions->value.GetArray()) {
            if (!name.IsString()) {
                error = "\"permissions\" is a list of names";
                return false;
            }
            profile.permissions.emplace_back(name.GetString());
        }
    }
    auto friends = doc.FindMember("friends");
    if (friends != doc.MemberEnd()) {
        if (!friends->value.IsArray()) {
            error = "\"friends\" is a list";
            return false;
        }
        for (const auto& value : friends->value.GetArray()) {
            Friend entry;
            if (!readFriend(value, entry)) {
                error =
                    "a friend needs an \"id\"; \"player\" holds \"name\" and an integer "
                    "\"bestRecord\"";
                return false;
            }
            profile.friends.push_back(entry);
        }
    }
    auto invitable = doc.FindMember("invitableFriends");
    if (invitable != doc.MemberEnd()) {
        if (!invitable->value.IsArray()) {
            error = "\"invitableFriends\" is a list";
            return false;
        }
        for (const auto& value : invitable->value.GetArray()) {
            if (!value.IsObject() || stringMember(value, "id").empty()) {
                error = "an invitable friend needs an \"id\"";
                return false;
            }
            profile.invitableFriends.push_back(
                FacebookInvitableFriend{stringMember(value, "id"), stringMember(value, "name")});
        }
    }
    auto answers = doc.FindMember("answers");
    if (answers != doc.MemberEnd() && !answers->value.IsObject()) {
        error = "\"answers\" is an object";
        return false;
    }
    if (answers != doc.MemberEnd()) {
        for (const auto& member : answers->value.GetObject()) {
            std::string name = member.name.GetString();
            auto known = std::find(std::begin(kRequestNames), std::end(kRequestNames), name);
            if (known == std::end(kRequestNames)) {
                error = "unknown request \"" + name + "\" in \"answers\"";
                return false;
            }
            // The distance from the start of kRequestNames picks the list: "share" is at 4, which
            // is Request::Share.
            std::vector<Answer>& list = profile.answers[known - std::begin(kRequestNames)];
            Answer answer = Answer::Success;
            // A single word is short for a list of one. An empty array goes to the second branch,
            // where it fails as not being a string and adds nothing.
            if (member.value.IsArray() && !member.value.Empty()) {
                for (const auto& value : member.value.GetArray()) {
                    if (!readAnswer(value, answer)) {
                        // One bad word empties the list, so the check below reports it instead of
                        // keeping the answers before it.
                        list.clear();
                        break;
                    }
                    list.push_back(answer);
                }
            } else if (readAnswer(member.value, answer)) {
                list.push_back(answer);
            }
            if (list.empty()) {
                error = "the answer to \"" + name +
                        "\" is \"success\", \"refusal\", \"cancel\" or a list of them";
                return false;
            }
        }
    }
    return true;
}

// Login state and permissions are copied because requests change them, while the profile keeps its
// starting values.
DesktopFacebookPlugin::DesktopFacebookPlugin(Profile profile)
    : profile_(std::move(profile)), alive_(std::make_shared<bool>(true)) {
    loggedIn_ = profile_.loggedIn;
    granted_ = profile_.permissions;
}

DesktopFacebookPlugin::~DesktopFacebookPlugin() {
    *alive_ = false;
}

// Friends without a player name have no record to give and are left out.
void DesktopFacebookPlugin::publishFriendRecords(DesktopServiceStore& store) const {
    for (const Friend& entry : profile_.friends) {
        if (!entry.playerName.empty())
            store.setFriendRecord(entry.id, entry.playerName, entry.bestRecord);
    }
}

template <typename Deliver>
void DesktopFacebookPlugin::post(Deliver deliver) {
    // The queued call holds its own share of the alive flag, so the flag can still be read after
    // the plug-in is destroyed. It must be tested before listener_, which is a member of the
    // object that may be gone. The flag is a plain bool, so the destructor has to run on the
    // thread that runs the queue.
    engine::MainThreadQueue::getInstance().post(
        [this, alive = alive_, deliver = std::move(deliver)]() {
            if (*alive && listener_)
                deliver(*listener_);
        });
}

// Each call uses up one turn of that request's list, and a request the profile does not script
// succeeds. With the list refusal, success, the first call gives refusal, the second success, and
// the sixth, with `used` at 5, is held to index 1 and gives success again.
DesktopFacebookPlugin::Answer DesktopFacebookPlugin::nextAnswer(Request request) {
    const std::vector<Answer>& list = profile_.answers[static_cast<int>(request)];
    if (list.empty())
        return Answer::Success;
    std::size_t& used = used_[static_cast<int>(request)];
    Answer answer = list[std::min(used, list.size() - 1)];
    ++used;
    return answer;
}

void DesktopFacebookPlugin::init() {
    engine::logf("desktop facebook: user %s (%s), %s", profile_.user.id.c_str(),
                 profile_.user.name.c_str(), loggedIn_ ? "logged in" : "logged out");
}

// An answer other than success leaves an existing login as it is.
void DesktopFacebookPlugin::login() {
    Answer answer = nextAnswer(Request::Login);
    engine::logf("desktop facebook: login %s", answerText(answer));
    if (answer != Answer::Success) {
        std::string message = answerText(answer);
        post([message](FacebookListener& listener) { listener.onLogin(false, message); });
        return;
    }
    // Set before the answer is queued, so isLoggedIn and graphAnswer already see the login while
    // the listener still waits to hear of it.
    loggedIn_ = true;
    FacebookUserInfo user = profile_.user;
    // Both calls share one queued piece of work, so the user's data follows the login result in
    // the same run of the queue.
    post([user](FacebookListener& listener) {
        listener.onLogin(true, "logged in");
        listener.onGetUserInfo(user);
    });
}

// One answer covers the whole list: either all the names are granted or none, and the listener
// gets a single call even for an empty list.
void DesktopFacebookPlugin::requestPermissions(const std::vector<std::string>& permissions,
                                               Request request) {
    Answer answer = nextAnswer(request);
    for (const std::string& name : permissions)
        engine::logf("desktop facebook: permission %s %s", name.c_str(), answerText(answer));
    if (answer == Answer::Success) {
        for (const std::string& name : permissions) {
            // Names already held are skipped, so asking again does not make getPermissionList
            // grow.
            if (!contains(granted_, name))
                granted_.push_back(name);
        }
    }
    bool granted = answer == Answer::Success;
    std::string message = answerText(answer);
    post([granted, message](FacebookListener& listener) {
        listener.onPermission(granted, message);
    });
}

void DesktopFacebookPlugin::requestReadPermissions(const std::vector<std::string>& permissions) {
    requestPermissions(permissions, Request::ReadPermissions);
}

void DesktopFacebookPlugin::requestPublishPermissions(const std::vector<std::string>& permissions) {
    requestPermissions(permissions, Request::PublishPermissions);
}

// Changes nothing and uses up no scripted answer, so it can be called at any time. The login is
// checked first, then the permission, then the path; each failure comes back as an error object,
// not as an empty string.
std::string DesktopFacebookPlugin::graphAnswer(const std::string& path) const {
    if (!loggedIn_)
        return errorAnswer("not logged in");
    // Only the two friend lists need user_friends; the user's own data needs just the login. Paths
    // are compared whole, so one with a query after it is unknown.
    bool friendsPath = path == "/me/friends" || path == "/me/invitable_friends";
    if (friendsPath && !contains(granted_, "user_friends"))
        return errorAnswer("user_friends not granted");
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    writer.StartObject();
    if (path == "me" || path == "/me") {
        writeString(writer, "id", profile_.user.id);
        writeString(writer, "name", profile_.user.name);
    } else if (path == "/me/friends") {
        writer.Key("data");
        writer.StartArray();
        for (const Friend& entry : profile_.friends) {
            writer.StartObject();
            writeString(writer, "id", entry.id);
            writeString(writer, "name", entry.name);
            // The address sits two objects deep, as picture.data.url, and the whole member is left
            // out when the friend has no picture.
            if (!entry.pictureUrl.empty()) {
                writer.Key("picture");
                writer.StartObject();
                writer.Key("data");
                writer.StartObject();
                writeString(writer, "url", entry.pictureUrl);
                writer.EndObject();
                writer.EndObject();
            }
            writer.EndObject();
        }
        writer.EndArray();
    } else if (path == "/me/invitable_friends") {
        writer.Key("data");
        writer.StartArray();
        for (const FacebookInvitableFriend& entry : profile_.invitableFriends) {
            writer.StartObject();
            writeString(writer, "id", entry.inviteId);
            writeString(writer, "name", entry.name);
            writer.EndObject();
        }
        writer.EndArray();
    } else {
        // The object begun above is dropped with its buffer; errorAnswer writes a complete one of
        // its own.
        return errorAnswer("unknown path " + path);
    }
    writer.EndObject();
    return buffer.GetString();
}

// The parameters have no influence on the answer. The tag is handed back unchanged, so the
// listener can match the answer to its request.
void DesktopFacebookPlugin::api(const std::string& path, const std::string& method,
                                const std::map<std::string, std::string>&, const std::string& tag) {
    Answer answer = nextAnswer(Request::Graph);
    engine::logf("desktop facebook: %s %s (tag %s) %s", method.c_str(), path.c_str(), tag.c_str(),
                 answerText(answer));
    if (answer == Answer::Cancel)
        return;  // a request lost on the way: no answer at all
    // The text is made now and not at delivery, so a login or permission gained in between does
    // not change it.
    std::string text = answer == Answer::Success ? graphAnswer(path) : errorAnswer("refused");
    post([tag, text](FacebookListener& listener) { listener.onAPI(tag, text); });
}

void DesktopFacebookPlugin::share(const FacebookShareInfo& info) {
    Answer answer = nextAnswer(Request::Share);
    engine::logf("desktop facebook: share \"%s\" (%s) %s", info.title.c_str(), info.link.c_str(),
                 answerText(answer));
    // Each outcome has its own listener method here, unlike the invitations, which pass a flag and
    // a message.
    post([answer](FacebookListener& listener) {
        switch (answer) {
            case Answer::Success:
                listener.onSharedSuccess("posted");
                break;
            case Answer::Refusal:
                listener.onSharedFailed("refused");
                break;
            case Answer::Cancel:
                listener.onSharedCancel();
                break;
        }
    });
}

// A refusal and a cancel both arrive as false; only the message, "refused" or "cancelled", tells
// them apart.
void DesktopFacebookPlugin::inviteFriendsWithDialog(const std::string& appLinkUrl,
                                                    const std::string&) {
    Answer answer = nextAnswer(Request::InviteDialog);
    engine::logf("desktop facebook: invite dialog for %s %s", appLinkUrl.c_str(),
                 answerText(answer));
    bool ok = answer == Answer::Success;
    std::string message = answerText(answer);
    post(
        [ok, message](FacebookListener& listener) { listener.onInviteFriendsResult(ok, message); });
}

// The ids are only counted for the log and not compared with the profile's invitable friends, so
// the scripted answer alone decides the result.
void DesktopFacebookPlugin::inviteFriendsWithInviteIds(const std::vector<std::string>& inviteIds,
                                                       const std::string&, const std::string&) {
    Answer answer = nextAnswer(Request::InviteIds);
    engine::logf("desktop facebook: %zu invitations %s", inviteIds.size(), answerText(answer));
    bool ok = answer == Answer::Success;
    std::string message = answerText(answer);
    post([ok, message](FacebookListener& listener) {
        listener.onInviteFriendsWithInviteIdsResult(ok, message);
    });
}
