#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Classes/Data/OriginData.h"
#include "Classes/Data/TrapData.h"
#include "Classes/Frame/MyGameDefine.h"
#include "Classes/Items/MyItem.h"
#include "Classes/World/MyQueue.h"
#include "tests/support/EngineFixture.h"
#include "tools/common/GameStage.h"

namespace engine {
class Node;
class Scene;
}  // namespace engine

class Segment;
class SegmentControler;

// Stands in for the trap and pickup kinds: a plain pooled item that remembers the row it was
// built from. Its factories count their calls.
class FakeSurprise : public MyItem {
  public:
    enum Kind { Trap, Origin, Treasure, Money };

    static FakeSurprise* create(Kind eKind, unsigned short usRowID);
    static MyItem* CreateTrap(TrapData* poData);
    static MyItem* CreateOrigin(OriginData* poData);
    static MyItem* CreateTreasure(OriginData* poData);
    static MyItem* CreateMoney();
    // Sets / clears every factory of the item manager.
    static void Install();
    static void Uninstall();

    // Number of items built since Install.
    static int _iBuilt;

    Kind _eKind = Trap;
    unsigned short _usRowID = 0;
};

// The shaft's world as the game builds it: the table managers over a content folder, the
// clock and speed managers, a scene with a physics world that only the time manager steps, the
// work-frame root, the scroll layer, the item pools and the segment controller on the scroll
// layer.
class ShaftFixture : public EngineFixture {
  protected:
    void SetUp() override;
    void TearDown() override;

    // The content folder: the test fixtures by default; set before BuildWorld.
    void UseResourceRoot(const std::string& szRoot) { _szResourceRoot = szRoot; }
    // Writes a file that wins over the content folder's (call before BuildWorld for tables).
    void WriteOverride(const std::string& szRelativePath, const std::string& szText);
    // Builds the managers and the scene (and the controller unless bControler is false), sets
    // the theme and the wait state.
    void BuildWorld(int eTheme = ThemeType_1, bool bControler = true);

    void ChangeState(GameState eState);
    void ChangeTheme(int eTheme);
    // Frames of one game step each.
    void Step(int iCount = 1);

    // The segments of a queue, from top to bottom.
    static std::vector<Segment*> Stack(const MyQueue<Segment*>& roQueue);
    // Counts the segments in both segment pools.
    static std::size_t PooledSegments();

    engine::Scene* _poScene = nullptr;
    engine::Node* _poScrollLayer = nullptr;
    SegmentControler* _poControler = nullptr;

  private:
    std::string _szResourceRoot;
    std::string _szOverrideDir;
    std::unique_ptr<GameStage> _poStage;
};
