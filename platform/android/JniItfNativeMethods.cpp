/*
 * Receives the calls Java makes to its native methods and hands them to JniItfNatives, with
 * strings turned into UTF-8 and jboolean into bool. These functions queue nothing: they forward on
 * the thread Java called from. kNatives ties each function to a Java name and descriptor, and
 * registerJniItfNatives binds the table to the class. That has to happen before Java calls one of
 * them, because the functions are local here and the VM cannot find them by symbol name.
 */
#include "platform/android/JniItfNativeMethods.h"

#include <string>

#include "Classes/Platform/JniItfNatives.h"
#include "platform/android/JniItfBinding.h"

namespace {

void JNICALL onAdClick(JNIEnv*, jclass) {
    JniItfNatives::onAdClick();
}

void JNICALL onVideoAdCompleted(JNIEnv*, jclass) {
    JniItfNatives::onVideoAdCompleted();
}

// The converted strings are temporaries that live until this call returns, so the receiver must
// copy what it wants to keep. The same goes for the other natives that pass c_str().
void JNICALL getData(JNIEnv* env, jclass, jstring chartId, jstring name) {
    JniItfNatives::J2CGetData(readJavaString(env, chartId).c_str(),
                              readJavaString(env, name).c_str());
}

void JNICALL getRank(JNIEnv* env, jclass, jint unused, jint place, jstring name, jint record,
                     jint roleId) {
    JniItfNatives::J2CGetRank(unused, place, readJavaString(env, name).c_str(), record, roleId);
}

// Has the same parameters as getRank, so exchanging the two in kNatives would still register and
// would send the answers to the wrong receiver.
void JNICALL getList(JNIEnv* env, jclass, jint unused, jint place, jstring name, jint record,
                     jint roleId) {
    JniItfNatives::J2CGetList(unused, place, readJavaString(env, name).c_str(), record, roleId);
}

void JNICALL getListFinish(JNIEnv*, jclass, jint unused) {
    JniItfNatives::J2CGetListFinish(unused);
}

// After chartId come 23 ints, w0 to w3 and a0 to a18, and the descriptor in kNatives needs an 'I'
// for each. Java's parameter order is what decides which field a value lands in.
void JNICALL fbLinkResponse(JNIEnv* env, jclass, jstring oid, jstring playerName, jint coin,
                            jint diamond, jboolean adsOff, jint treasureGroup, jint bestRecord,
                            jint friendCount, jstring chartId, jint w0, jint w1, jint w2, jint w3,
                            jint a0, jint a1, jint a2, jint a3, jint a4, jint a5, jint a6, jint a7,
                            jint a8, jint a9, jint a10, jint a11, jint a12, jint a13, jint a14,
                            jint a15, jint a16, jint a17, jint a18) {
    CloudRecordValues record;
    record.strOID = readJavaString(env, oid);
    record.strPlayerName = readJavaString(env, playerName);
    record.iCoin = coin;
    record.iDiamond = diamond;
    record.bAdsOff = adsOff != JNI_FALSE;
    record.iTreasureGroup = treasureGroup;
    record.iBestRecord = bestRecord;
    record.iFriendCount = friendCount;
    record.strChartID = readJavaString(env, chartId);
    // Puts w0 to w3 at indexes 0 to 3 and a0 to a18 at 4 to 22. If _ROLE_ACH_WORDS were below 23
    // this would not compile; if it were larger, the extra words would be 0.
    const jint words[CloudRecordValues::_ROLE_ACH_WORDS] = {w0,  w1,  w2,  w3,  a0,  a1,  a2,  a3,
                                                            a4,  a5,  a6,  a7,  a8,  a9,  a10, a11,
                                                            a12, a13, a14, a15, a16, a17, a18};
    for (int i = 0; i < CloudRecordValues::_ROLE_ACH_WORDS; ++i)
        record.aiRoleAch[i] = words[i];
    JniItfNatives::J2CFBLinkResponse(record);
}

void JNICALL friendDataResponse(JNIEnv* env, jclass, jstring fbId, jstring playerName,
                                jint bestRecord) {
    JniItfNatives::J2CGetFriendDataResponse(readJavaString(env, fbId).c_str(),
                                            readJavaString(env, playerName).c_str(), bestRecord);
}

void JNICALL friendDataFinishResponse(JNIEnv*, jclass) {
    JniItfNatives::J2CGetFriendDataFinishResponse();
}

// The names are those Java declares, several with a J2C prefix that the C++ functions lack. The
// casts hide mismatches from the compiler, so a changed parameter list needs its descriptor
// changed too.
const JNINativeMethod kNatives[] = {
    {const_cast<char*>("onAdClick"), const_cast<char*>("()V"), reinterpret_cast<void*>(onAdClick)},
    {const_cast<char*>("onVideoAdCompleted"), const_cast<char*>("()V"),
     reinterpret_cast<void*>(onVideoAdCompleted)},
    {const_cast<char*>("J2CGetData"), const_cast<char*>("(Ljava/lang/String;Ljava/lang/String;)V"),
     reinterpret_cast<void*>(getData)},
    {const_cast<char*>("J2CGetRank"), const_cast<char*>("(IILjava/lang/String;II)V"),
     reinterpret_cast<void*>(getRank)},
    {const_cast<char*>("J2CGetList"), const_cast<char*>("(IILjava/lang/String;II)V"),
     reinterpret_cast<void*>(getList)},
    {const_cast<char*>("J2CGetListFinish"), const_cast<char*>("(I)V"),
     reinterpret_cast<void*>(getListFinish)},
    {const_cast<char*>("J2CFBLinkResponse"),
     const_cast<char*>("(Ljava/lang/String;Ljava/lang/String;IIZIIILjava/lang/String;"
                       "IIIIIIIIIIIIIIIIIIIIIII)V"),
     reinterpret_cast<void*>(fbLinkResponse)},
    {const_cast<char*>("J2CGetFriendDataResponse"),
     const_cast<char*>("(Ljava/lang/String;Ljava/lang/String;I)V"),
     reinterpret_cast<void*>(friendDataResponse)},
    {const_cast<char*>("J2CGetFriendDataFinishResponse"), const_cast<char*>("()V"),
     reinterpret_cast<void*>(friendDataFinishResponse)},
};

}  // namespace

// The table size, nine here, is what the registered count can be compared with to notice missing
// Java declarations.
int getJniItfNativeCount() {
    return static_cast<int>(sizeof(kNatives) / sizeof(kNatives[0]));
}

// Each native is registered separately, so one that the Java class lacks does not stop those after
// it. The result counts the successes.
int registerJniItfNatives(JNIEnv* env, jclass jniItf) {
    int registered = 0;
    for (const JNINativeMethod& native : kNatives) {
        if (env->RegisterNatives(jniItf, &native, 1) == JNI_OK) {
            ++registered;
        } else {
            // The pending exception has to be cleared before the loop calls JNI again; the log
            // line gets name and descriptor, which shows which declaration differs.
            clearJavaException(
                env, std::string("registering native ") + native.name + " " + native.signature);
        }
    }
    return registered;
}
