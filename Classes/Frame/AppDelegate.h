#pragma once

#include "engine/app/Application.h"

// The game's application: launch, background and foreground, and the release order at exit.
class AppDelegate : public engine::Application {
  public:
    AppDelegate();
    ~AppDelegate() override;

    void initContextAttributes() override;
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;

    // A fixed seed for the random generator instead of the clock (replays, tests, --seed).
    static void SetRandomSeed(long lSeed);

  private:
    static bool _bFixedSeed;
    static long _lSeed;
};
