/*
 * Takes the Java side's callbacks and replays them on the main thread. Each one wraps its answer
 * in a job, Post puts the job in the main-thread queue, and the job calls MyPlatformInterface or
 * MyChartsMgr when it runs. The answer is handled later than the callback, so a job has to own the
 * data it needs.
 */
#include "Classes/Platform/JniItfNatives.h"

#include <string>

#include "Classes/Platform/MyChartsMgr.h"
#include "Classes/Platform/MyPlatformInterface.h"
#include "engine/core/MainThreadQueue.h"

namespace {

// Copies the text, since the caller's pointer may be gone when the job runs; null becomes an empty
// string.
std::string Text(const char* szText) {
    return szText ? szText : "";
}

void Post(std::function<void()> oAnswer) {
    engine::MainThreadQueue::getInstance().post(std::move(oAnswer));
}

}  // namespace

void JniItfNatives::onAdClick() {
    Post([] { MyPlatformInterface::GetInstance()->onAdClick(); });
}

void JniItfNatives::onVideoAdCompleted() {
    Post([] { MyPlatformInterface::GetInstance()->onVideoAdCompleted(); });
}

void JniItfNatives::J2CGetData(const char* szChartID, const char* szName) {
    Post([strChartID = Text(szChartID), strName = Text(szName)] {
        MyChartsMgr::GetInstance()->DataResponse(strChartID.c_str(), strName.c_str());
    });
}

void JniItfNatives::J2CGetRank(int iUnused, int iPlace, const char* szName, int iRecord,
                               int iRoleID) {
    // The numbers are copied by [=], while the name is copied through Text at once; capturing
    // szName itself would keep only the pointer.
    Post([=, strName = Text(szName)] {
        MyChartsMgr::GetInstance()->RankResponse(iUnused, iPlace, strName.c_str(), iRecord,
                                                 iRoleID);
    });
}

void JniItfNatives::J2CGetList(int iUnused, int iPlace, const char* szName, int iRecord,
                               int iRoleID) {
    Post([=, strName = Text(szName)] {
        MyChartsMgr::GetInstance()->ListResponse(iUnused, iPlace, strName.c_str(), iRecord,
                                                 iRoleID);
    });
}

void JniItfNatives::J2CGetListFinish(int iUnused) {
    Post([iUnused] { MyChartsMgr::GetInstance()->ListFinishResponse(iUnused); });
}

void JniItfNatives::J2CFBLinkResponse(const CloudRecordValues& roRecord) {
    // Copies the whole record, because the referenced one may not outlive this call.
    Post([oRecord = roRecord] { MyChartsMgr::GetInstance()->FBLinkResponse(oRecord); });
}

void JniItfNatives::J2CGetFriendDataResponse(const char* szFBID, const char* szPlayerName,
                                             int iBestRecord) {
    Post([strFBID = Text(szFBID), strPlayerName = Text(szPlayerName), iBestRecord] {
        MyChartsMgr::GetInstance()->GetFriendDataResponse(strFBID.c_str(), strPlayerName.c_str(),
                                                          iBestRecord);
    });
}

void JniItfNatives::J2CGetFriendDataFinishResponse() {
    Post([] { MyChartsMgr::GetInstance()->GetFriendDataFinishResponse(); });
}
