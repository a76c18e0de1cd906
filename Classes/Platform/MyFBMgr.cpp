#include "Classes/Platform/MyFBMgr.h"

MyFBMgr* MyFBMgr::_poInstance = nullptr;

MyFBMgr* MyFBMgr::GetInstance() {
    if (!_poInstance)
        _poInstance = new MyFBMgr();
    return _poInstance;
}

void MyFBMgr::Release() {
    delete _poInstance;
    _poInstance = nullptr;
}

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
    oFound->second.PlayerName = roData.PlayerName;
    oFound->second.BestRecord = roData.BestRecord;
}

void MyFBMgr::RemoveNoNameFriendData() {
    for (auto oEntry = _mapFriend.begin(); oEntry != _mapFriend.end();) {
        if (oEntry->second.PlayerName.empty()) {
            oEntry = _mapFriend.erase(oEntry);
        } else {
            ++oEntry;
        }
    }
}

std::vector<FriendData> MyFBMgr::GetFriendDataList() const {
    std::vector<FriendData> vecList;
    vecList.reserve(_mapFriend.size());
    for (const auto& oEntry : _mapFriend)
        vecList.push_back(oEntry.second);
    return vecList;
}
