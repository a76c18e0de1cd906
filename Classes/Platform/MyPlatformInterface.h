#pragma once

#include <cstddef>

#include "Classes/Platform/PlatformDelegates.h"

// The game's gateway to the advertising, sharing and device services of the app's Java side:
// each request is one call of a static method of JniItf (a missing method is logged and
// skipped), and the two ad notifications of JniItf reach the registered delegates. Which ad
// shows when is decided by the callers.
class MyPlatformInterface {
  public:
    static MyPlatformInterface* GetInstance();
    static void Release();

    // Delegates are not owned; each stays registered until replaced or destroyed.
    void SetAdDelegate(PlatformAdDelegate* poDelegate);
    void SetVideoAdDelegate(PlatformVideoAdDelegate* poDelegate);
    void SetShareDelegate(PlatformShareDelegate* poDelegate);
    PlatformAdDelegate* GetAdDelegate() const { return _poAdDelegate; }
    PlatformVideoAdDelegate* GetVideoAdDelegate() const { return _poVideoAdDelegate; }
    PlatformShareDelegate* GetShareDelegate() const { return _poShareDelegate; }
    // Drops the registration when it points at the delegate (called by the delegates'
    // destructors; does nothing when the singleton does not exist).
    static void ForgetDelegate(const PlatformAdDelegate* poDelegate);
    static void ForgetDelegate(const PlatformVideoAdDelegate* poDelegate);
    static void ForgetDelegate(const PlatformShareDelegate* poDelegate);

    void Init();
    // Asks the Java side to load ads.
    void PrepareAd();
    // true shows, false hides the banner.
    void ShowAdBanner(bool bShow);
    // An interstitial ad.
    void ShowAd();
    // A rewarded video ad; register the video-ad delegate first.
    void ShowVideoAd();
    void ShowLeaderBoard();
    void UpdateLeaderboardScore(int iScore);
    void ShareToFB(int iScore);
    // iFloors: the floors reached in the last run.
    void ShareToTwitter(int iFloors);
    void OpenUrlWithUIWebView(const char* szUrl);
    // Copies the app's version into the caller's zero-filled buffer of iSize bytes (260 in the
    // game), cut to iSize - 1 bytes on a whole UTF-8 character; untouched when the Java side
    // has no version.
    void GetAppVersion(char* szVersion, int iSize);
    // False when the Java side cannot tell.
    bool IsNetworkLink();

    // Ad network hooks: they only leave a log line on this platform.
    void RequestOClikInterstitialAd();
    void RequestOClikBanner();
    void ShowOClikInterstitialAd();
    void ShowOClikBanner();
    void HideOClikBanner();

    // The notifications, forwarded to the delegate of the same kind (dropped when null).
    virtual void onAdClick();
    virtual void onAdClose();
    virtual void onVideoAdCompleted();
    virtual void onShareCompleted();

    virtual ~MyPlatformInterface() = default;

  private:
    MyPlatformInterface() = default;
    static MyPlatformInterface* _poInstance;

    PlatformAdDelegate* _poAdDelegate = nullptr;
    PlatformVideoAdDelegate* _poVideoAdDelegate = nullptr;
    PlatformShareDelegate* _poShareDelegate = nullptr;
};
