/*
 * Checks the registry that carries commands to panels by index: the panel registered last receives
 * them, a miss or a refusal returns false and is logged, and a destroyed panel drops out. One
 * helper panel keeps the base's command handling, the other overrides it and records what arrives.
 * The tests register such panels, send commands through the manager, and look at the result, the
 * panel or the captured log.
 */
#include <gtest/gtest.h>

#include <vector>

#include "Classes/UI/MyUIMgr.h"
#include "Classes/UI/UIBase.h"
#include "engine/core/AutoreleasePool.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/LogCapture.h"

namespace {

// A panel with the base's command handling.
class PlainPanel : public UIBase {
  public:
    static PlainPanel* create() {
        auto* poPanel = new PlainPanel();
        // The pool takes over the reference from new, so a panel that nobody retains lasts only
        // until the next drain.
        poPanel->autorelease();
        return poPanel;
    }
};

// A panel with its own RunUI that handles only command 13 and records what it got.
class BoardPanel : public UIBase {
  public:
    static BoardPanel* create() {
        auto* poPanel = new BoardPanel();
        poPanel->autorelease();
        return poPanel;
    }
    bool RunUI(UIRunType eType, void* pData, void* pData2) override {
        vecCommands.push_back(eType);
        pLastData = pData;
        pLastData2 = pData2;
        if (eType == UIRun_ShowLeaderBoard)
            return true;
        // Logs the refusal and returns false. Its line says Common where the base's own handling
        // says Command, and the tests compare both texts exactly.
        return RefuseCommand(eType);
    }
    std::vector<UIRunType> vecCommands;
    void* pLastData = nullptr;
    void* pLastData2 = nullptr;
};

class MyUIMgrTest : public EngineFixture {
  protected:
    void TearDown() override {
        MyUIMgr::Release();
        EngineFixture::TearDown();
    }
    // Fetched anew for each test, since TearDown releases the manager and with it the earlier
    // registrations.
    MyUIMgr* mgr = MyUIMgr::GetInstance();
    LogCapture log;
};

TEST_F(MyUIMgrTest, AnIndexWithoutAPanelOrANullPanelIsOneLogLineAndFalse) {
    EXPECT_FALSE(mgr->RunUI(UIIndex_LeaderBoard, UIRun_ShowLeaderBoard));
    EXPECT_FALSE(mgr->RunUI(2, UIRun_Show));
    mgr->RegisterUI(UIIndex_Role, nullptr);
    // The lookup itself logs nothing: the three lines below come from the two commands and the
    // null registration.
    EXPECT_EQ(mgr->GetUI(UIIndex_Role), nullptr);
    EXPECT_EQ(log.lines(), (std::vector<std::string>{"[Error] UI not found! UIIndex = 6",
                                                     "[Error] UI not found! UIIndex = 2",
                                                     "[Error] UI pointer = NULL! UIIndex = 3"}));
}

TEST_F(MyUIMgrTest, ACommandReachesTheLatestPanelOfItsIndexWithBothPointers) {
    BoardPanel* poFirst = BoardPanel::create();
    BoardPanel* poSecond = BoardPanel::create();
    mgr->RegisterUI(UIIndex_LeaderBoard, poFirst);
    mgr->RegisterUI(UIIndex_LeaderBoard, poSecond);
    bool bShow = true;
    int iSecond = 4;
    EXPECT_TRUE(mgr->RunUI(UIIndex_LeaderBoard, UIRun_ShowLeaderBoard, &bShow, &iSecond));
    EXPECT_TRUE(poFirst->vecCommands.empty());
    ASSERT_EQ(poSecond->vecCommands.size(), 1u);
    // Compares addresses: the manager must hand on the caller's own pointers, not copies of the
    // values.
    EXPECT_EQ(poSecond->pLastData, &bShow);
    EXPECT_EQ(poSecond->pLastData2, &iSecond);
}

TEST_F(MyUIMgrTest, TheBaseShowsAndHidesAndRefusesEveryOtherCommand) {
    PlainPanel* poPanel = PlainPanel::create();
    poPanel->SetUIIndex(UIIndex_Role);
    mgr->RegisterUI(UIIndex_Role, poPanel);
    bool bShow = false;
    EXPECT_TRUE(mgr->RunUI(UIIndex_Role, UIRun_Show, &bShow));
    EXPECT_FALSE(poPanel->isVisible());
    bShow = true;
    EXPECT_TRUE(mgr->RunUI(UIIndex_Role, UIRun_Show, &bShow));
    EXPECT_TRUE(poPanel->isVisible());
    EXPECT_TRUE(log.lines().empty());

    EXPECT_FALSE(mgr->RunUI(UIIndex_Role, UIRun_Play));
    // Without its bool, show is refused and the panel stays as it was, here visible.
    EXPECT_FALSE(mgr->RunUI(UIIndex_Role, UIRun_Show));  // show without its bool
    EXPECT_TRUE(poPanel->isVisible());
    EXPECT_EQ(log.lines(),
              (std::vector<std::string>{"[Error] Error Command! UIIndex = 3, Command = 7",
                                        "[Error] Error Command! UIIndex = 3, Command = 0"}));
}

TEST_F(MyUIMgrTest, APanelWithItsOwnCommandsRefusesShowWithTheIndexItWasGiven) {
    BoardPanel* poPanel = BoardPanel::create();
    mgr->RegisterUI(UIIndex_Achievement, poPanel);
    bool bShow = true;
    // The main scene does not set the index, so the line names 0.
    EXPECT_FALSE(mgr->RunUI(UIIndex_Achievement, UIRun_Show, &bShow));
    // Registering does not tell the panel its index. Once it is set, the second refusal names 4.
    poPanel->SetUIIndex(UIIndex_Achievement);
    EXPECT_FALSE(mgr->RunUI(UIIndex_Achievement, UIRun_FriendRefresh));
    EXPECT_EQ(log.lines(),
              (std::vector<std::string>{"[Error] Error Common! UIIndex = 0, Common = 0",
                                        "[Error] Error Common! UIIndex = 4, Common = 25"}));
}

TEST_F(MyUIMgrTest, ADestroyedPanelLeavesTheRegistry) {
    BoardPanel* poPanel = BoardPanel::create();
    // This extra reference carries the panel over the drain below, so that it is destroyed exactly
    // at the release.
    poPanel->retain();
    mgr->RegisterUI(UIIndex_LeaderBoard, poPanel);
    // One panel under two indices: its end must clear both entries, or the second would keep a
    // dangling pointer.
    mgr->RegisterUI(UIIndex_Friend, poPanel);
    PlainPanel* poOther = PlainPanel::create();
    poOther->retain();
    mgr->RegisterUI(UIIndex_Result, poOther);
    engine::AutoreleasePool::getInstance().drain();
    poPanel->release();
    EXPECT_EQ(mgr->GetUI(UIIndex_LeaderBoard), nullptr);
    EXPECT_EQ(mgr->GetUI(UIIndex_Friend), nullptr);
    EXPECT_FALSE(mgr->RunUI(UIIndex_LeaderBoard, UIRun_ListFinished));
    // The removal goes by panel, so another one that is still alive keeps its entry.
    EXPECT_EQ(mgr->GetUI(UIIndex_Result), poOther);
    poOther->release();
}

}  // namespace
