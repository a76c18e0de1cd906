#include "Classes/Platform/MyPlatformInterface.h"

#include <cstring>

#include "Classes/Frame/MyDebug.h"

#ifndef CRYPTRAIL_APP_VERSION
#define CRYPTRAIL_APP_VERSION ""
#endif

MyPlatformInterface* MyPlatformInterface::_poInstance = nullptr;

MyPlatformInterface* MyPlatformInterface::GetInstance() {
    if (!_poInstance)
        _poInstance = new MyPlatformInterface();
    return _poInstance;
}

void MyPlatformInterface::Release() {
    delete _poInstance;
    _poInstance = nullptr;
}

void MyPlatformInterface::RequestOClikInterstitialAd() {
    MyDebug::Log(LogType_Platform, "MyPlatformInterface::RequestOClikInterstitialAd");
}

void MyPlatformInterface::ShowOClikInterstitialAd() {
    MyDebug::Log(LogType_Platform, "MyPlatformInterface::ShowOClikInterstitialAd");
}

void MyPlatformInterface::GetAppVersion(char* szVersion, int iSize) {
    if (!szVersion || iSize <= 0)
        return;
    std::strncpy(szVersion, CRYPTRAIL_APP_VERSION, static_cast<std::size_t>(iSize) - 1);
    szVersion[iSize - 1] = '\0';
}
