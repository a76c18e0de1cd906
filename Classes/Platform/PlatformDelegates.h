#pragma once

// The interfaces the game registers with MyPlatformInterface to hear the ad and share
// notifications of the Java side. A delegate that is destroyed leaves its registration, so no
// notification ever reaches a destroyed object.

class PlatformAdDelegate {
  public:
    virtual void onAdClick() = 0;
    virtual void onAdClose() = 0;

  protected:
    virtual ~PlatformAdDelegate();
};

class PlatformVideoAdDelegate {
  public:
    virtual void onVideoAdCompleted() = 0;

  protected:
    virtual ~PlatformVideoAdDelegate();
};

class PlatformShareDelegate {
  public:
    virtual void onShareCompleted() = 0;

  protected:
    virtual ~PlatformShareDelegate();
};
