#pragma once

#include "Classes/Platform/CloudRecordValues.h"
#include "Classes/Platform/ParsePlayerData.h"
#include "Classes/Platform/ParsePlayerRoleAchData.h"
#include "engine/core/Ref.h"

// The game's bridge to the ranking, cloud-save, friend-score and usage services of the Java
// side. Requests are calls of static methods of JniItf (fire and forget; a missing method is
// logged and the request dropped); answers arrive through JniItfNatives on the main thread and
// are written into the player data, the role data and the friend list, or sent as MyUIMgr
// commands to the panels. The bridge keeps no state of its own.
class MyChartsMgr : public engine::Ref {
  public:
    static MyChartsMgr* GetInstance();
    static void Release();

    // Requests.
    // Registers the ranking account (an empty chart id asks for a new one) with the nickname.
    void InitData(const char* szChartID, const char* szName);
    // The run's floors (from the check copy), floors, rescued partners, and the leader's id.
    void UpdateScore(int iCheckedFloors, int iFloors, int iRescued, int iRoleID);
    // iBoard: 1 best floors, 2 cumulated floors, 3 partners rescued.
    void RankRequest(int iBoard);
    void FBLink(const char* szFBID);
    void UploadData(ParsePlayerData* poPlayer, ParsePlayerRoleAchData* poRoleAch);
    // When the player is linked to a cloud record: fills both records from the local data
    // and uploads them. Returns whether it uploaded.
    bool UploadLocalData();
    // The friends' Facebook ids separated by ";".
    void GetFriendData(const char* szFBIDs);
    // The role just bought with diamonds.
    void LogConsume(int iRoleID);
    // Local requests, answered at once.
    void AdOnRequest();
    void TavoLinkOnRequest();
    void InitCallbackData();

    // Answers.
    void DataResponse(const char* szChartID, const char* szName);
    void RankResponse(int iUnused, int iPlace, const char* szName, int iRecord, int iRoleID);
    void ListResponse(int iUnused, int iPlace, const char* szName, int iRecord, int iRoleID);
    void ListFinishResponse(int iUnused);
    // Checks and stores the received cloud record, then tells the tutorial (no nickname yet,
    // command 22) or the data-choice panel (command 23) whether the record has cloud data.
    void FBLinkResponse(const CloudRecordValues& roRecord);
    void AdOnResponse(int iOn);
    void TavoLinkOnResponse(int iOn);
    void GetFriendDataResponse(const char* szFBID, const char* szPlayerName, int iBestRecord);
    void GetFriendDataFinishResponse();

    // The cloud record as it is stored: texts cut on whole characters, a treasure group other
    // than 0 or 1 replaced by iLocalDestiny, negative best record, friend count, coins and
    // diamonds read as 0.
    static void ToParsePlayerData(const CloudRecordValues& roRecord, int iLocalDestiny,
                                  ParsePlayerData* poData);
    // Owned roles beyond the 100 role ids are dropped; negative progress counts read as 0.
    static void ToParsePlayerRoleAchData(const CloudRecordValues& roRecord,
                                         ParsePlayerRoleAchData* poData);

  private:
    MyChartsMgr() = default;
    ~MyChartsMgr() override = default;
    static MyChartsMgr* _poInstance;
};
