#pragma once

#include <string>
#include <vector>

#include "engine/core/Ref.h"

// Preloads the shared UI sprite sheets, one per scheduler tick, while the logo shows.
class MyResourceMgr : public engine::Ref {
  public:
    static MyResourceMgr* GetInstance();
    static void Release();

    // Loads the next sheet; unschedules itself after the last.
    void Preload(float fTick);
    bool IsDone() const { return _uiNext >= _oSheets.size(); }

  private:
    MyResourceMgr();
    ~MyResourceMgr() override;
    static MyResourceMgr* _poInstance;

    std::vector<std::string> _oSheets;
    std::vector<std::string> _oTextures;
    std::size_t _uiNext = 0;
};
