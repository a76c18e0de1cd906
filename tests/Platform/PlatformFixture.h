#pragma once

#include <vector>

#include "Classes/UI/UIBase.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/LogCapture.h"
#include "tests/support/RecordingJniItf.h"

// A panel that records every command it gets, with a copy of the payload it understands.
class RecordingPanel : public UIBase {
  public:
    struct Command {
        UIRunType eType;
        bool bFlag;          // the pointed-to bool, for bool payloads
        std::string strRow;  // "place role name record", for leaderboard rows
    };
    static RecordingPanel* create();
    bool RunUI(UIRunType eType, void* pData, void* pData2) override;
    std::vector<Command> vecCommands;
};

// The project's tables and a private data directory, a recording Java side, and a recording
// panel under every UI index the bridges send to; every singleton is released afterwards.
class PlatformFixture : public EngineFixture {
  protected:
    void SetUp() override;
    void TearDown() override;
    static void ReleaseManagers();
    RecordingPanel* Panel(int iIndex) { return _apoPanels[iIndex]; }

    RecordingJniItf javaSide;
    LogCapture log;

  private:
    RecordingPanel* _apoPanels[10] = {};
};
