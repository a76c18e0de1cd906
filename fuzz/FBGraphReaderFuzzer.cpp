// The Facebook Graph answer reader on any text, as the friends and invitable-friends answers.
#include <string>

#include "Classes/Platform/MyFBMgr.h"
#include "fuzz/FuzzEnvironment.h"

namespace {

// Rules that must hold for each friend map, whatever text it was read from. An empty map passes.
void CheckFriends(const std::map<std::string, FriendData>& rmapFriends) {
    for (const auto& oEntry : rmapFriends) {
        fuzz::Check(!oEntry.first.empty(), "no friend has an empty id");
        fuzz::Check(oEntry.first.find(';') == std::string::npos, "no id splits the id list");
        fuzz::Check(oEntry.first == oEntry.second.FBID, "a friend is filed under its id");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pucData, std::size_t uSize) {
    fuzz::SetUpEnvironment();
    // Built with an explicit length, so zero bytes inside the input are kept.
    std::string strAnswer(reinterpret_cast<const char*>(pucData), uSize);
    std::map<std::string, FriendData> mapRead;
    // The reader is first tried alone on a local map; the same text then goes through onAPI under
    // both request names, which fills the manager's own maps.
    MyFBMgr::ReadFBFriendDataFromJson(strAnswer, mapRead);
    CheckFriends(mapRead);

    MyFBMgr* poFB = MyFBMgr::GetInstance();
    poFB->onAPI("GetFriends", strAnswer);
    CheckFriends(poFB->_mapFriend);
    poFB->onAPI("GetInvitableFriends", strAnswer);
    // Must hold for unreadable text as well, since any input reaches this check.
    fuzz::Check(poFB->_bInvitableReady, "the invitable answer counts as arrived");
    CheckFriends(poFB->_mapInvitable);
    // The limit is checked against whatever the answer left behind, including no friends at all.
    fuzz::Check(poFB->GenerateRandomInviteFriends().size() <= MyFBMgr::_INVITE_SELECT_MAX,
                "at most ten friends are picked");
    MyFBMgr::Release();
    fuzz::EndInput();
    return 0;
}
