#pragma once

// The game's gateway to the app's advertising and device services. On the desktop the ad
// network hooks only log, and the version is the project's own.
class MyPlatformInterface {
  public:
    static MyPlatformInterface* GetInstance();
    static void Release();

    // Ad network hooks: ask for an interstitial to be loaded, and show it.
    void RequestOClikInterstitialAd();
    void ShowOClikInterstitialAd();
    // Copies the app's version text into the caller's zero-filled buffer of iSize bytes,
    // truncated to iSize - 1 characters and terminated.
    void GetAppVersion(char* szVersion, int iSize);

    virtual ~MyPlatformInterface() = default;

  private:
    MyPlatformInterface() = default;
    static MyPlatformInterface* _poInstance;
};
