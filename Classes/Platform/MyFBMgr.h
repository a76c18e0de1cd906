#pragma once

#include <map>
#include <string>
#include <vector>

#include "Classes/Platform/FriendData.h"

// The Facebook manager's list of friends who play and the linked user id. The plug-in side
// (log-in, Graph requests, shares, invitations) joins this class with the Facebook work.
class MyFBMgr {
  public:
    static MyFBMgr* GetInstance();
    static void Release();

    // A friend from a Graph answer: stored whole when new, else only its name and picture.
    void SetFriendFBData(FriendData& roData);
    // A friend score from the ranking service: stored whole when new, else only its nickname
    // and best record.
    void SetFriendRankData(FriendData& roData);
    // Keeps only the friends who play (a nickname arrived).
    void RemoveNoNameFriendData();
    // A copy of every friend, by Facebook id.
    std::vector<FriendData> GetFriendDataList() const;

    // The player's Facebook id, set when the link is made.
    std::string _strUserID;
    std::map<std::string, FriendData> _mapFriend;

  private:
    MyFBMgr() = default;
    ~MyFBMgr() = default;
    static MyFBMgr* _poInstance;
};
