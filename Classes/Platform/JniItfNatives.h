#pragma once

#include "Classes/Platform/CloudRecordValues.h"

// The native methods of JniItf, as the bindings deliver them. Each may be called on any
// thread: it copies its arguments and posts the answer to the engine's main-thread queue, so
// the game handles it at the start of the next frame. Null texts read as empty.
class JniItfNatives {
  public:
    static void onAdClick();
    static void onVideoAdCompleted();
    static void J2CGetData(const char* szChartID, const char* szName);
    static void J2CGetRank(int iUnused, int iPlace, const char* szName, int iRecord, int iRoleID);
    static void J2CGetList(int iUnused, int iPlace, const char* szName, int iRecord, int iRoleID);
    static void J2CGetListFinish(int iUnused);
    static void J2CFBLinkResponse(const CloudRecordValues& roRecord);
    static void J2CGetFriendDataResponse(const char* szFBID, const char* szPlayerName,
                                         int iBestRecord);
    static void J2CGetFriendDataFinishResponse();
};
