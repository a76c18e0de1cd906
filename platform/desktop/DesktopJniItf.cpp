/*
 * Answers the game's JniItf calls from a table of handlers instead of a Java class. The
 * constructor opens the service store and fills the table. CallStaticMethod then looks a handler
 * up by name and signature, checks that the arguments fit, and runs it. Service handlers read or
 * write the store and send what they find back through JniItfNatives, while the ad and share
 * handlers only log or complete at once. The network setting is read at each call, so switching it
 * affects the next request.
 */
#include "platform/desktop/DesktopJniItf.h"

#include <sstream>

#include "Classes/Platform/JniItfNatives.h"
#include "engine/core/Log.h"

namespace {

// The handler for C2JUploadData reads nine mixed values first and then the role words from
// argument 9 on. The run of I's at the end must therefore cover at least _ROLE_ACH_WORDS integers,
// or the handler would read past the arguments.
const char* const kUploadSignature =
    "(Ljava/lang/String;Ljava/lang/String;IIZIIILjava/lang/String;IIIIIIIIIIIIIIIIIIIIIII)Z";

// The player's own row is sent after the list when it is not among the first rows.
constexpr std::size_t kBoardListRows = 20;

// Cuts the text at semicolons and drops empty pieces, so "a;;b;" gives "a" and "b", and an empty
// text gives an empty list.
std::vector<std::string> splitIds(const std::string& text) {
    std::vector<std::string> ids;
    std::istringstream in(text);
    std::string id;
    while (std::getline(in, id, ';')) {
        if (!id.empty())
            ids.push_back(id);
    }
    return ids;
}

}  // namespace

// The handlers capture this, so the object must stay at its address for as long as they can be
// called.
DesktopJniItf::DesktopJniItf(const Settings& settings)
    : settings_(settings), store_(DesktopServiceStore::open(settings.databasePath)) {
    addHandlers();
}

// Clears the global binding only while it still points here, so a bridge bound later is left in
// place.
DesktopJniItf::~DesktopJniItf() {
    if (JniItfBridge::GetBinding() == this)
        JniItfBridge::SetBinding(nullptr);
}

// The key is the name, one space and the signature, the same form CallStaticMethod builds for its
// lookup. Adding the same pair twice replaces the earlier handler.
void DesktopJniItf::add(const char* name, const char* signature, Handler handler) {
    handlers_[std::string(name) + " " + signature] = std::move(handler);
}

// Returns true when a handler ran, which does not mean that the service answered: an offline
// request also returns true. An unknown name or signature returns false without a log line,
// misfitting arguments return false with one.
bool DesktopJniItf::CallStaticMethod(const char* szName, const char* szSignature,
                                     const std::vector<JavaValue>& vecArgs, JavaValue* poResult) {
    auto found = handlers_.find(std::string(szName) + " " + szSignature);
    if (found == handlers_.end())
        return false;
    // Handlers index the arguments without checking the count or types, so this test has to come
    // before the call.
    if (!JniItfBridge::ArgumentsFit(szSignature, vecArgs)) {
        engine::logf("desktop java: JniItf.%s %s: the arguments do not fit", szName, szSignature);
        return false;
    }
    JavaValue result;
    found->second(vecArgs, result);
    // A void result leaves the caller's value as it was, and a caller with no use for the result
    // may pass null.
    if (poResult && result.eType != JavaValue::Type_Void)
        *poResult = result;
    return true;
}

bool DesktopJniItf::isOnline(const char* request) const {
    if (settings_.networkLinked)
        return true;
    engine::logf("desktop services: offline, %s gets no answer", request);
    return false;
}

// Sends the first rows one by one, then the local player's row if it lies further down, then the
// finish call. With 30 rows and the local chart at place 25, that is 20 list calls, one rank call
// and the finish. An empty board sends the finish alone.
void DesktopJniItf::answerBoard(int board) {
    std::vector<DesktopServiceStore::BoardRow> rows = store_->getBoard(board);
    std::string local = store_->getLocalChart();
    bool localListed = false;
    for (std::size_t i = 0; i < rows.size() && i < kBoardListRows; ++i) {
        const DesktopServiceStore::BoardRow& row = rows[i];
        localListed = localListed || row.chartId == local;
        JniItfNatives::J2CGetList(board, row.place, row.name.c_str(), row.record, row.roleId);
    }
    // Starts where the list ended, so a board of 20 rows or fewer never enters this loop.
    for (std::size_t i = kBoardListRows; i < rows.size() && !localListed; ++i) {
        const DesktopServiceStore::BoardRow& row = rows[i];
        if (row.chartId == local)
            JniItfNatives::J2CGetRank(board, row.place, row.name.c_str(), row.record, row.roleId);
    }
    JniItfNatives::J2CGetListFinish(board);
}

// Each handler is found by its signature and runs only with arguments that fit it, so it reads
// its values by position.
void DesktopJniItf::addHandlers() {
    using Args = const std::vector<JavaValue>&;

    add("PrepareAd", "()V", [](Args, JavaValue&) { engine::writeLog("desktop ads: ads loaded"); });
    add("ShowAdBanner", "(Z)V", [](Args args, JavaValue&) {
        engine::writeLog(args[0].bValue ? "desktop ads: banner shown"
                                        : "desktop ads: banner hidden");
    });
    add("ShowAd", "()V",
        [](Args, JavaValue&) { engine::writeLog("desktop ads: interstitial shown"); });
    // The completion is reported from inside the request itself, with no wait for a video.
    add("ShowVideoAd", "()V", [](Args, JavaValue&) {
        engine::writeLog("desktop ads: rewarded video shown and watched to the end");
        JniItfNatives::onVideoAdCompleted();
    });
    add("ShowLeaderboard", "()V",
        [](Args, JavaValue&) { engine::writeLog("desktop services: store leaderboard shown"); });
    add("UpdateLeaderboardScore", "(I)V", [](Args args, JavaValue&) {
        engine::logf("desktop services: store leaderboard score %d", args[0].iValue);
    });
    add("ShareToFB", "(I)V", [](Args args, JavaValue&) {
        engine::logf("desktop share: Facebook post of %d floors", args[0].iValue);
    });
    add("ShareToTwitter", "(I)V", [](Args args, JavaValue&) {
        engine::logf("desktop share: Twitter post of %d floors", args[0].iValue);
    });
    add("OpenUrlWithUIWebView", "(Ljava/lang/String;)V", [](Args args, JavaValue&) {
        engine::logf("desktop web: page %s", args[0].strValue.c_str());
    });
    add("GetAppVersion", "()Ljava/lang/String;",
        [this](Args, JavaValue& result) { result = JavaValue::String(settings_.version.c_str()); });
    add("C2JIsNetworkLink", "()Z",
        [this](Args, JavaValue& result) { result = JavaValue::Bool(settings_.networkLinked); });

    add("C2JInitData", "(Ljava/lang/String;Ljava/lang/String;)Z",
        [this](Args args, JavaValue& result) {
            // The result is set before the network test, so being offline still reads as an
            // accepted request. The missing J2CGetData call is the only difference the game can
            // see.
            result = JavaValue::Bool(true);
            if (!isOnline("C2JInitData"))
                return;
            // An empty chart id lets the store choose one, so the answer carries the id from the
            // entry rather than the argument.
            DesktopServiceStore::ChartEntry entry =
                store_->registerChart(args[0].strValue, args[1].strValue);
            JniItfNatives::J2CGetData(entry.chartId.c_str(), entry.name.c_str());
        });
    add("C2JUpdateScore", "(IIII)Z", [this](Args args, JavaValue& result) {
        result = JavaValue::Bool(true);
        if (!isOnline("C2JUpdateScore"))
            return;
        // The floors from the check copy are the ones that count.
        store_->recordScore(args[0].iValue, args[2].iValue, args[3].iValue);
    });
    add("C2JGetRank", "(I)Z", [this](Args args, JavaValue& result) {
        result = JavaValue::Bool(true);
        if (isOnline("C2JGetRank"))
            answerBoard(args[0].iValue);
    });
    add("C2JFBLink", "(Ljava/lang/String;)Z", [this](Args args, JavaValue& result) {
        result = JavaValue::Bool(true);
        if (!isOnline("C2JFBLink"))
            return;
        // An account without a record gets a new one here, so a first link is answered too.
        JniItfNatives::J2CFBLinkResponse(store_->linkCloud(args[0].strValue));
    });
    add("C2JUploadData", kUploadSignature, [this](Args args, JavaValue& result) {
        result = JavaValue::Bool(true);
        if (!isOnline("C2JUploadData"))
            return;
        // The positions below follow kUploadSignature and must change together with it.
        CloudRecordValues record;
        record.strOID = args[0].strValue;
        record.strPlayerName = args[1].strValue;
        record.iCoin = args[2].iValue;
        record.iDiamond = args[3].iValue;
        record.bAdsOff = args[4].bValue;
        record.iTreasureGroup = args[5].iValue;
        record.iBestRecord = args[6].iValue;
        record.iFriendCount = args[7].iValue;
        record.strChartID = args[8].strValue;
        for (int i = 0; i < CloudRecordValues::_ROLE_ACH_WORDS; ++i)
            record.aiRoleAch[i] = args[9 + i].iValue;
        store_->storeCloud(record);
    });
    add("C2JGetFriendData", "(Ljava/lang/String;)Z", [this](Args args, JavaValue& result) {
        result = JavaValue::Bool(true);
        if (!isOnline("C2JGetFriendData"))
            return;
        // Ids the store has no named record for get no response. The finish call below still
        // comes, even for an empty list.
        for (const DesktopServiceStore::FriendScore& score :
             store_->getFriendScores(splitIds(args[0].strValue))) {
            JniItfNatives::J2CGetFriendDataResponse(score.fbId.c_str(), score.playerName.c_str(),
                                                    score.bestRecord);
        }
        JniItfNatives::J2CGetFriendDataFinishResponse();
    });
    // Unlike the other store requests, this one is written without asking for the network.
    add("C2JLogConsume", "(I)Z", [this](Args args, JavaValue& result) {
        result = JavaValue::Bool(true);
        engine::logf("desktop services: role %d bought with diamonds", args[0].iValue);
        store_->logConsume(args[0].iValue);
    });
}
