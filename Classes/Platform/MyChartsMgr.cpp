/*
 * Carries requests from the game to static Java methods and puts their answers into the player
 * data, the role data, the friend list or a panel. A request packs its arguments as JavaValue
 * items beside a JNI signature and hands both to JniItfBridge::Call; the answer comes back later
 * through a separate method whose name ends in Response. The ad and link switches are the
 * exception, since their requests call the response directly. A cloud record passes through the
 * two ToParse functions before it is stored, and the upload path sends the same two record types
 * the other way.
 */
#include "Classes/Platform/MyChartsMgr.h"

#include <cstring>
#include <string>
#include <vector>

#include "Classes/Data/MyPlayerDataMgr.h"
#include "Classes/Data/MyRoleAchDataMgr.h"
#include "Classes/Frame/MyDebug.h"
#include "Classes/Platform/FriendData.h"
#include "Classes/Platform/JniItfBridge.h"
#include "Classes/Platform/LeaderBoardData.h"
#include "Classes/Platform/MyFBMgr.h"
#include "Classes/UI/MyUIMgr.h"

MyChartsMgr* MyChartsMgr::_poInstance = nullptr;

namespace {

// Floor for counts that come from outside: -5 becomes 0, while 0 and 7 stay as they are.
int NotNegative(int iValue) {
    return iValue < 0 ? 0 : iValue;
}

LeaderBoardData MakeRow(int iPlace, const char* szName, int iRecord, int iRoleID) {
    LeaderBoardData oRow;
    // Clearing the whole row first leaves no stray stack bytes in the tail of Name or in the
    // padding, since the panel gets the row by address.
    std::memset(&oRow, 0, sizeof(oRow));
    oRow.Place = iPlace;
    oRow.RoleID = iRoleID;
    CopyBoundedText(oRow.Name, szName);
    oRow.Record = iRecord;
    return oRow;
}

}  // namespace

// Created on first use. After Release the next call builds a new instance, so callers should not
// keep the old pointer.
MyChartsMgr* MyChartsMgr::GetInstance() {
    if (!_poInstance)
        _poInstance = new MyChartsMgr();
    return _poInstance;
}

void MyChartsMgr::Release() {
    if (!_poInstance)
        return;
    MyChartsMgr* poInstance = _poInstance;
    // The static pointer is cleared before release(), so code that runs during the release cannot
    // get the old instance from GetInstance. A second Release finds null and returns.
    _poInstance = nullptr;
    poInstance->release();
}

void MyChartsMgr::InitData(const char* szChartID, const char* szName) {
    // The signature must agree with the argument list in number, order and type: two strings here,
    // and Z for the boolean the Java method returns. The same holds for each call below.
    JniItfBridge::Call(LogType_Charts, "jni function null, funcion = C2JInitData", "C2JInitData",
                       "(Ljava/lang/String;Ljava/lang/String;)Z",
                       {JavaValue::String(szChartID), JavaValue::String(szName)});
}

void MyChartsMgr::UpdateScore(int iCheckedFloors, int iFloors, int iRescued, int iRoleID) {
    JniItfBridge::Call(LogType_Charts, "jni function null, funcion = C2JUpdateScore",
                       "C2JUpdateScore", "(IIII)Z",
                       {JavaValue::Int(iCheckedFloors), JavaValue::Int(iFloors),
                        JavaValue::Int(iRescued), JavaValue::Int(iRoleID)});
}

void MyChartsMgr::RankRequest(int iBoard) {
    JniItfBridge::Call(LogType_Charts, "jni function null, funcion = C2JGetRank", "C2JGetRank",
                       "(I)Z", {JavaValue::Int(iBoard)});
}

void MyChartsMgr::FBLink(const char* szFBID) {
    JniItfBridge::Call(LogType_Charts, "jni function null, funcion = FBLink", "C2JFBLink",
                       "(Ljava/lang/String;)Z", {JavaValue::String(szFBID)});
}

// Takes both records or does nothing. The records are only read here; the three texts are copied
// into local buffers first.
void MyChartsMgr::UploadData(ParsePlayerData* poPlayer, ParsePlayerRoleAchData* poRoleAch) {
    if (!poPlayer || !poRoleAch)
        return;
    // The fields are fixed arrays: read them as terminated texts even if a caller did not.
    char szOID[sizeof(poPlayer->OID)];
    char szName[sizeof(poPlayer->PlayerName)];
    char szChartID[sizeof(poPlayer->ChartID)];
    // The inner string takes the full array, so it is bounded even without a closing zero, and
    // c_str() then ends at the first zero. An array holding "ab", a zero and leftovers gives "ab";
    // a completely filled one cannot be read past its end.
    CopyBoundedText(szOID, std::string(poPlayer->OID, sizeof(poPlayer->OID)).c_str());
    CopyBoundedText(szName,
                    std::string(poPlayer->PlayerName, sizeof(poPlayer->PlayerName)).c_str());
    CopyBoundedText(szChartID, std::string(poPlayer->ChartID, sizeof(poPlayer->ChartID)).c_str());
    MyDebug::Log(LogType_Charts, "MyChartsMgr::UploadData OID = %s, PlayerName = %s", szOID,
                 szName);

    // The order of this list is the parameter order of C2JUploadData: it has to follow the
    // signature below, with AdsOff as the only Z among the integers.
    std::vector<JavaValue> vecArgs = {JavaValue::String(szOID),
                                      JavaValue::String(szName),
                                      JavaValue::Int(poPlayer->Coin),
                                      JavaValue::Int(poPlayer->Diamond),
                                      JavaValue::Bool(poPlayer->AdsOff != 0),
                                      JavaValue::Int(poPlayer->TreasureGroup),
                                      JavaValue::Int(poPlayer->BestRecord),
                                      JavaValue::Int(poPlayer->FriendCount),
                                      JavaValue::String(szChartID)};
    // Java has no unsigned int, so each word travels as a signed int with the same 32 bits. A word
    // with bit 31 set shows up negative on the Java side, but no role bit is lost.
    // ToParsePlayerRoleAchData casts the words back.
    for (std::uint32_t uWord : poRoleAch->OwnRoleBits)
        vecArgs.push_back(JavaValue::Int(static_cast<int>(uWord)));
    for (std::uint32_t uProgress : poRoleAch->AchProgress)
        vecArgs.push_back(JavaValue::Int(static_cast<int>(uProgress)));
    JniItfBridge::Call(
        LogType_Charts, "jni function null, funcion = UploadData", "C2JUploadData",
        "(Ljava/lang/String;Ljava/lang/String;IIZIIILjava/lang/String;IIIIIIIIIIIIIIIIIIIIIII)Z",
        vecArgs);
}

bool MyChartsMgr::UploadLocalData() {
    MyPlayerDataMgr* poPlayer = MyPlayerDataMgr::GetInstance();
    // An empty cloud id means the player is not linked to a record, so nothing is collected or
    // sent.
    if (poPlayer->_szCloudID[0] == '\0')
        return false;
    ParsePlayerData oPlayer;
    ParsePlayerRoleAchData oRoleAch;
    // Both records start as zeros, so a field that the Retrive calls leave alone is uploaded as 0
    // or as empty text, not as stack garbage.
    std::memset(&oPlayer, 0, sizeof(oPlayer));
    std::memset(&oRoleAch, 0, sizeof(oRoleAch));
    poPlayer->RetriveL2PParsePlayerData(&oPlayer);
    MyRoleAchDataMgr::GetInstance()->RetriveL2PParsePlayerRoleAchData(&oRoleAch);
    UploadData(&oPlayer, &oRoleAch);
    // True says that the upload was requested. The result of the Java call is not looked at, so it
    // does not prove that the record arrived.
    return true;
}

void MyChartsMgr::GetFriendData(const char* szFBIDs) {
    // A null list is logged as empty text, because a null pointer for %s is undefined behaviour.
    MyDebug::Log(LogType_Charts, "MyChartsMgr::GetFriendData data = %s", szFBIDs ? szFBIDs : "");
    JniItfBridge::Call(LogType_Charts, "jni function null, funcion = GetFriendData",
                       "C2JGetFriendData", "(Ljava/lang/String;)Z", {JavaValue::String(szFBIDs)});
}

void MyChartsMgr::LogConsume(int iRoleID) {
    JniItfBridge::Call(LogType_Charts, "jni function null, funcion = LogConsume", "C2JLogConsume",
                       "(I)Z", {JavaValue::Int(iRoleID)});
}

// No Java call is involved: the response runs before this returns, so _bAdOn is already true for
// the caller's next line. TavoLinkOnRequest works the same way with _bTavoLink.
void MyChartsMgr::AdOnRequest() {
    AdOnResponse(1);
}

void MyChartsMgr::TavoLinkOnRequest() {
    TavoLinkOnResponse(1);
}

void MyChartsMgr::InitCallbackData() {}

// Chart id and nickname are both replaced in memory before the single SaveData call, so the two
// are saved together.
void MyChartsMgr::DataResponse(const char* szChartID, const char* szName) {
    MyPlayerDataMgr* poPlayer = MyPlayerDataMgr::GetInstance();
    CopyBoundedText(poPlayer->_szChartsID, szChartID);
    CopyBoundedText(poPlayer->_szName, szName);
    poPlayer->SaveData();
}

// The row lives on this stack frame and the panel gets its address, so it must copy what it wants
// to keep before RunUI returns. ListResponse does the same with a different command.
void MyChartsMgr::RankResponse(int, int iPlace, const char* szName, int iRecord, int iRoleID) {
    LeaderBoardData oRow = MakeRow(iPlace, szName, iRecord, iRoleID);
    MyUIMgr::GetInstance()->RunUI(UIIndex_LeaderBoard, UIRun_AddRankRow, &oRow);
}

void MyChartsMgr::ListResponse(int, int iPlace, const char* szName, int iRecord, int iRoleID) {
    LeaderBoardData oRow = MakeRow(iPlace, szName, iRecord, iRoleID);
    MyUIMgr::GetInstance()->RunUI(UIIndex_LeaderBoard, UIRun_AddListRow, &oRow);
}

void MyChartsMgr::ListFinishResponse(int) {
    MyUIMgr::GetInstance()->RunUI(UIIndex_LeaderBoard, UIRun_ListFinished);
}

void MyChartsMgr::ToParsePlayerData(const CloudRecordValues& roRecord, int iLocalDestiny,
                                    ParsePlayerData* poData) {
    // Clearing first also zeroes the unused tail of the text arrays, so nothing from an earlier
    // record survives when the target is reused, as FBLinkResponse does with _oCloudData.
    std::memset(poData, 0, sizeof(*poData));
    CopyBoundedText(poData->OID, roRecord.strOID.c_str());
    CopyBoundedText(poData->PlayerName, roRecord.strPlayerName.c_str());
    poData->Coin = NotNegative(roRecord.iCoin);
    poData->Diamond = NotNegative(roRecord.iDiamond);
    poData->AdsOff = roRecord.bAdsOff ? 1 : 0;
    // The treasure group picks the rare treasure role: only 0 and 1 exist.
    bool bKnownGroup = roRecord.iTreasureGroup == 0 || roRecord.iTreasureGroup == 1;
    // With iLocalDestiny 1, a received group of 0 stays 0, while 2 or -1 becomes 1. The fallback
    // itself is not checked here, so the caller must pass a valid group.
    poData->TreasureGroup = bKnownGroup ? roRecord.iTreasureGroup : iLocalDestiny;
    poData->BestRecord = NotNegative(roRecord.iBestRecord);
    poData->FriendCount = NotNegative(roRecord.iFriendCount);
    CopyBoundedText(poData->ChartID, roRecord.strChartID.c_str());
}

void MyChartsMgr::ToParsePlayerRoleAchData(const CloudRecordValues& roRecord,
                                           ParsePlayerRoleAchData* poData) {
    std::memset(poData, 0, sizeof(*poData));
    // One flat array holds both parts: first the role words, then the progress counts, which is
    // why the second loop reads from _OWN_ROLE_WORDS onwards.
    const int* piWords = roRecord.aiRoleAch;
    // Role n is bit n % 32 of word n / 32, so role 99 is bit 3 of word 3. After the loop the last
    // word is masked with (1 << 4) - 1 = 15, which keeps roles 96 to 99: 0xFF becomes 0x0F.
    for (int i = 0; i < ParsePlayerRoleAchData::_OWN_ROLE_WORDS; ++i)
        poData->OwnRoleBits[i] = static_cast<std::uint32_t>(piWords[i]);
    // Owned roles are ids 0 to 99: bits 100 to 127 stay 0.
    poData->OwnRoleBits[ParsePlayerRoleAchData::_OWN_ROLE_WORDS - 1] &= (1u << (100 - 96)) - 1u;
    for (int i = 0; i < ParsePlayerRoleAchData::_ACH_TYPE_COUNT; ++i) {
        int iProgress = piWords[ParsePlayerRoleAchData::_OWN_ROLE_WORDS + i];
        poData->AchProgress[i] = static_cast<std::uint32_t>(NotNegative(iProgress));
    }
}

// Stores both halves of the record and raises their flags before a panel is told, so the panel can
// read complete data as soon as its command runs.
void MyChartsMgr::FBLinkResponse(const CloudRecordValues& roRecord) {
    MyPlayerDataMgr* poPlayer = MyPlayerDataMgr::GetInstance();
    MyRoleAchDataMgr* poRoleAch = MyRoleAchDataMgr::GetInstance();
    ToParsePlayerData(roRecord, poPlayer->_cDestiny, &poPlayer->_oCloudData);
    poPlayer->_bCloudData = true;
    ToParsePlayerRoleAchData(roRecord, &poRoleAch->_oCloudData);
    poRoleAch->_bCloudData = true;

    // The flags above only say that an answer was stored. Whether it holds a real save is judged
    // by the nickname: a record without one counts as having no cloud data.
    bool bHasCloudData = poPlayer->_oCloudData.PlayerName[0] != '\0';
    // This tests the local nickname, not the received one, to choose which panel is waiting for
    // the result. The flag is passed by address and is valid only during the RunUI call.
    if (poPlayer->_szName[0] == '\0') {
        MyUIMgr::GetInstance()->RunUI(UIIndex_Newbie, UIRun_NewbieFBLinkResult, &bHasCloudData);
    } else {
        MyUIMgr::GetInstance()->RunUI(UIIndex_FBItf, UIRun_FBItfLinkResult, &bHasCloudData);
    }
}

void MyChartsMgr::AdOnResponse(int iOn) {
    MyPlayerDataMgr::GetInstance()->_bAdOn = iOn != 0;
}

void MyChartsMgr::TavoLinkOnResponse(int iOn) {
    MyPlayerDataMgr::GetInstance()->_bTavoLink = iOn != 0;
}

void MyChartsMgr::GetFriendDataResponse(const char* szFBID, const char* szPlayerName,
                                        int iBestRecord) {
    // Null texts become empty before they reach the log and the std::string fields, neither of
    // which accepts a null pointer.
    const char* szID = szFBID ? szFBID : "";
    const char* szName = szPlayerName ? szPlayerName : "";
    MyDebug::Log(LogType_Charts,
                 "MyChartsMgr::GetFriendDataResponse fbID = %s, PlayerName = %s, BestRecord = %d",
                 szID, szName, iBestRecord);
    // Only the score side of the friend is filled in. SetFriendRankData merges it into an entry
    // with the same id, so a name and picture already received from Facebook are kept.
    FriendData oFriend;
    oFriend.FBID = szID;
    oFriend.PlayerName = szName;
    oFriend.BestRecord = iBestRecord;
    MyFBMgr::GetInstance()->SetFriendRankData(oFriend);
}

void MyChartsMgr::GetFriendDataFinishResponse() {
    MyDebug::Log(LogType_Charts, "MyChartsMgr::GetFriendDataFinishResponse");
    // Friends without a nickname can be dropped only now, when the answers are complete; earlier,
    // a friend whose score was still on its way would be lost. The panel is refreshed afterwards
    // so that it reads the reduced list.
    MyFBMgr::GetInstance()->RemoveNoNameFriendData();
    MyUIMgr::GetInstance()->RunUI(UIIndex_Friend, UIRun_FriendRefresh);
}
