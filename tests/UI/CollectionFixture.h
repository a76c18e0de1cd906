#pragma once

#include <string>
#include <vector>

#include "Classes/Data/ShowNewRoleData.h"
#include "Classes/UI/UIBase.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/LogCapture.h"
#include "tests/support/RecordingJniItf.h"

namespace engine {
class Node;
class Scene;
}  // namespace engine

// Stands in for the resident panel (index 0) and the reveal panel (index 5): records every
// command, with a copy of the new-role list of command 12.
class RecordingUI : public UIBase {
  public:
    static RecordingUI* create();
    bool RunUI(UIRunType eType, void* pData, void* pData2) override;
    int Count(UIRunType eType) const;
    std::vector<UIRunType> vecCommands;
    std::vector<ShowNewRoleData> vecNewRoles;
};

// The real content with the game's search folders, the data and progress managers in start-up
// order, a recording Java side, and recording panels under indices 0 and 5. Start() builds it
// all; before it, a test may lay files over the content (OverlayFile).
class CollectionFixture : public EngineFixture {
  protected:
    void SetUp() override;
    void TearDown() override;

    // A file that the game finds before the content's own ("Data/Role.json").
    void OverlayFile(const std::string& strPath, const std::string& strText);
    // Creates the managers, runs a scene and registers the recording panels.
    void Start();
    // Adds a panel to the scene and registers it under iIndex.
    void AddPanel(int iIndex, UIBase* poPanel);
    // A finger down and up on the centre of a node, then one frame.
    void Tap(engine::Node* poNode);
    void Step(int iFrames = 1);
    // The descendant of poRoot with that name (null when none).
    static engine::Node* Named(engine::Node* poRoot, const std::string& strName);
    // The Java calls of one method, as "Name Signature args".
    std::vector<std::string> CallsOf(const std::string& strMethod) const;

    engine::Scene* _poScene = nullptr;
    RecordingUI* _poResident = nullptr;
    RecordingUI* _poReveal = nullptr;
    RecordingJniItf javaSide;
    LogCapture log;

  private:
    std::string _strOverlay;
};
