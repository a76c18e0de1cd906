/*
 * Sends the game's requests through JniItfBridge::Call as a log type, a message, a Java method
 * name, a JNI signature and the arguments, so signature and argument list have to agree. Two
 * requests also take a result back in a JavaValue and check it before use. In the other direction,
 * the notification methods pass calls on to three raw delegate pointers held by the singleton.
 * Those pointers go with the instance, so delegates have to be registered again after Release.
 */
#include "Classes/Platform/MyPlatformInterface.h"

#include <cstring>

#include "Classes/Frame/MyDebug.h"
#include "Classes/Platform/JniItfBridge.h"
#include "Classes/Platform/Utf8Text.h"

MyPlatformInterface* MyPlatformInterface::_poInstance = nullptr;

MyPlatformInterface* MyPlatformInterface::GetInstance() {
    if (!_poInstance)
        _poInstance = new MyPlatformInterface();
    return _poInstance;
}

void MyPlatformInterface::Release() {
    // Only the registrations go with the instance, not the delegates themselves. Clearing the
    // pointer makes a later ForgetDelegate do nothing and lets the next GetInstance build a fresh
    // instance with no delegates.
    delete _poInstance;
    _poInstance = nullptr;
}

void MyPlatformInterface::SetAdDelegate(PlatformAdDelegate* poDelegate) {
    _poAdDelegate = poDelegate;
}

void MyPlatformInterface::SetVideoAdDelegate(PlatformVideoAdDelegate* poDelegate) {
    _poVideoAdDelegate = poDelegate;
}

void MyPlatformInterface::SetShareDelegate(PlatformShareDelegate* poDelegate) {
    _poShareDelegate = poDelegate;
}

void MyPlatformInterface::ForgetDelegate(const PlatformAdDelegate* poDelegate) {
    // Reads _poInstance directly, because GetInstance would create the singleton again when a
    // delegate is destroyed after Release. The comparison protects a newer registration: if A was
    // replaced by B, destroying A leaves B in place.
    if (_poInstance && _poInstance->_poAdDelegate == poDelegate)
        _poInstance->_poAdDelegate = nullptr;
}

void MyPlatformInterface::ForgetDelegate(const PlatformVideoAdDelegate* poDelegate) {
    if (_poInstance && _poInstance->_poVideoAdDelegate == poDelegate)
        _poInstance->_poVideoAdDelegate = nullptr;
}

void MyPlatformInterface::ForgetDelegate(const PlatformShareDelegate* poDelegate) {
    if (_poInstance && _poInstance->_poShareDelegate == poDelegate)
        _poInstance->_poShareDelegate = nullptr;
}

void MyPlatformInterface::Init() {}

void MyPlatformInterface::PrepareAd() {
    JniItfBridge::Call(LogType_Platform, "jni function null, funcion = PrepareAd", "PrepareAd",
                       "()V");
}

void MyPlatformInterface::ShowAdBanner(bool bShow) {
    JniItfBridge::Call(LogType_Platform, "jni function null, funcion = ShowAdBanner",
                       "ShowAdBanner", "(Z)V", {JavaValue::Bool(bShow)});
}

void MyPlatformInterface::ShowAd() {
    JniItfBridge::Call(LogType_Platform, "jni function null, funcion = ShowAd", "ShowAd", "()V");
}

void MyPlatformInterface::ShowVideoAd() {
    JniItfBridge::Call(LogType_Platform, "jni function null, funcion = ShowVideoAd", "ShowVideoAd",
                       "()V");
}

void MyPlatformInterface::ShowLeaderBoard() {
    // Java names are case-sensitive: the method looked up is ShowLeaderboard, with a small b,
    // unlike this method's name and the log text.
    JniItfBridge::Call(LogType_Platform, "jni function null, funcion = ShowLeaderBoard",
                       "ShowLeaderboard", "()V");
}

void MyPlatformInterface::UpdateLeaderboardScore(int iScore) {
    JniItfBridge::Call(LogType_Platform, "jni function null, funcion = UpdateLeaderboardScore",
                       "UpdateLeaderboardScore", "(I)V", {JavaValue::Int(iScore)});
}

void MyPlatformInterface::ShareToFB(int iScore) {
    JniItfBridge::Call(LogType_Platform, "jni function null, funcion = ShareToFB", "ShareToFB",
                       "(I)V", {JavaValue::Int(iScore)});
}

void MyPlatformInterface::ShareToTwitter(int iFloors) {
    JniItfBridge::Call(LogType_Platform, "jni function null, funcion = ShareToTwitter",
                       "ShareToTwitter", "(I)V", {JavaValue::Int(iFloors)});
}

void MyPlatformInterface::OpenUrlWithUIWebView(const char* szUrl) {
    JniItfBridge::Call(LogType_Platform, "jni function null, funcion = OpenUrlWithUIWebView",
                       "OpenUrlWithUIWebView", "(Ljava/lang/String;)V", {JavaValue::String(szUrl)});
}

void MyPlatformInterface::GetAppVersion(char* szVersion, int iSize) {
    JavaValue oVersion;
    if (!JniItfBridge::Call(LogType_Platform, "jni function null, funcion = GetAppVersion",
                            "GetAppVersion", "()Ljava/lang/String;", {}, &oVersion))
        return;
    // Has to come before the subtraction below: with iSize 0, the unsigned 0 - 1 would wrap to a
    // huge limit.
    if (!szVersion || iSize <= 0)
        return;
    // One byte is held back for the terminator: with iSize 4 and the text 1.2.3, the limit is 3,
    // so 1.2 and a zero fill the buffer.
    std::size_t uLength =
        Utf8CutLength(oVersion.strValue.c_str(), static_cast<std::size_t>(iSize) - 1);
    std::memcpy(szVersion, oVersion.strValue.data(), uLength);
    szVersion[uLength] = '\0';
}

bool MyPlatformInterface::IsNetworkLink() {
    JavaValue oLinked;
    if (!JniItfBridge::Call(LogType_Platform,
                            "MyPlatformInterface::IsNetworkLink jni function null",
                            "C2JIsNetworkLink", "()Z", {}, &oLinked))
        return false;
    // The type tag is tested first, so bValue counts only when the result is marked as a boolean.
    return oLinked.eType == JavaValue::Type_Bool && oLinked.bValue;
}

void MyPlatformInterface::RequestOClikInterstitialAd() {
    MyDebug::Log(LogType_Platform, "MyPlatformInterface::RequestOClikInterstitialAd");
}

void MyPlatformInterface::RequestOClikBanner() {
    MyDebug::Log(LogType_Platform, "MyPlatformInterface::RequestOClikBanner");
}

void MyPlatformInterface::ShowOClikInterstitialAd() {
    MyDebug::Log(LogType_Platform, "MyPlatformInterface::ShowOClikInterstitialAd");
}

void MyPlatformInterface::ShowOClikBanner() {
    MyDebug::Log(LogType_Platform, "MyPlatformInterface::ShowOClikBanner");
}

void MyPlatformInterface::HideOClikBanner() {
    MyDebug::Log(LogType_Platform, "MyPlatformInterface::HideOClikBanner");
}

void MyPlatformInterface::onAdClick() {
    // Null when nothing was registered, or after the delegate's destructor cleared it through
    // ForgetDelegate.
    if (_poAdDelegate)
        _poAdDelegate->onAdClick();
}

void MyPlatformInterface::onAdClose() {
    if (_poAdDelegate)
        _poAdDelegate->onAdClose();
}

void MyPlatformInterface::onVideoAdCompleted() {
    if (_poVideoAdDelegate)
        _poVideoAdDelegate->onVideoAdCompleted();
}

void MyPlatformInterface::onShareCompleted() {
    if (_poShareDelegate)
        _poShareDelegate->onShareCompleted();
}
