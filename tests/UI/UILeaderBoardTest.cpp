/*
 * Follows the leaderboard panel from its request to the drawn rows, with Answer() in the part of
 * the Java side. Opening or switching to a board without rows sends a request, locks the board
 * buttons and shows the waiting sign; the answers fill that board, and the frame after the end of
 * the list draws it and unlocks the buttons. Rows stay cached per board until the panel closes.
 * Answers that arrive while nothing is loading are dropped, so a test has to open the panel before
 * it answers.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/Data/MyRoleDataMgr.h"
#include "Classes/Platform/MyChartsMgr.h"
#include "Classes/UI/MyUIMgr.h"
#include "Classes/UI/UILeaderBoard.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"
#include "tests/UI/CollectionFixture.h"

namespace {

class UILeaderBoardTest : public CollectionFixture {
  protected:
    void Build() {
        Start();
        _poPanel = UILeaderBoard::create();
        AddPanel(UIIndex_LeaderBoard, _poPanel);
    }
    bool Open(bool bShow = true) {
        return MyUIMgr::GetInstance()->RunUI(UIIndex_LeaderBoard, UIRun_ShowLeaderBoard, &bShow);
    }
    // Answers as the Java side sends them: list rows, then the end of the list.
    void Answer(const std::vector<std::vector<int>>& vecRows, bool bFinish = true) {
        for (const std::vector<int>& roRow : vecRows) {
            // A row holds place, record and role in that order; the name is made from the place,
            // so place 1 is "P1".
            std::string strName = "P" + std::to_string(roRow[0]);
            // The first argument is 0 whichever board is open. Rows still land in the board that
            // is loading, as the caching test shows with board 1.
            MyChartsMgr::GetInstance()->ListResponse(0, roRow[0], strName.c_str(), roRow[1],
                                                     roRow[2]);
        }
        if (bFinish)
            MyChartsMgr::GetInstance()->ListFinishResponse(0);
    }
    // The recorded strings end in the board number as sent to Java, which is counted from 1: board
    // 0 asks for 1.
    std::vector<std::string> Requests() const { return CallsOf("C2JGetRank"); }
    std::vector<engine::ui::Widget*> Rows() const { return _poPanel->GetListView()->getItems(); }
    static std::string TextOf(engine::Node* poRow, const char* szName) {
        auto* poText = dynamic_cast<engine::ui::Text*>(Named(poRow, szName));
        return poText ? poText->getString() : "<none>";
    }
    // The place as the row shows it: a medal's picture or the number.
    static std::string PlaceOf(engine::Node* poRow) {
        // Exactly one of medal and number may be visible. Both or neither gives a text that
        // matches no expected place, so a row in a mixed state fails the comparison.
        auto* poMedal = dynamic_cast<engine::ui::ImageView*>(Named(poRow, "Record_Places_Drawing"));
        engine::Node* poNumber = Named(poRow, "Record_Places_NB");
        if (poMedal->isVisible() && !poNumber->isVisible())
            return poMedal->getPictureName();
        if (!poMedal->isVisible() && poNumber->isVisible())
            return TextOf(poRow, "Record_Places_NB");
        return "<both or neither>";
    }
    // True only if no button is disabled. False means that at least one is, not that they all are.
    bool ButtonsEnabled() const {
        bool bAll = true;
        for (int i = 0; i < UILeaderBoard::_I_BOARD_COUNT; ++i)
            bAll = bAll && _poPanel->GetBoardButton(i)->isEnabled();
        return bAll;
    }

    UILeaderBoard* _poPanel = nullptr;
};

TEST_F(UILeaderBoardTest, OpeningAsksForTheBoardAndDrawsItsRowsWhenTheListFinishes) {
    Build();
    EXPECT_TRUE(Open());
    EXPECT_EQ(Requests(), std::vector<std::string>{"C2JGetRank (I)Z 1"});
    EXPECT_FALSE(ButtonsEnabled());
    EXPECT_TRUE(_poPanel->GetConnecting()->isVisible());

    Answer({{1, 120, 1}, {2, 90, 0}}, false);
    // The player's own place comes in a separate answer, before the end of the list, and is
    // expected as the last row behind the two listed ones.
    MyChartsMgr::GetInstance()->RankResponse(0, 57, "Me", 12, 1);
    Step();
    EXPECT_TRUE(Rows().empty()) << "nothing is drawn before the list finishes";
    // No rows, just the end of the list. It marks the board as ready, and the drawing waits for
    // the next frame.
    Answer({});
    EXPECT_TRUE(Rows().empty()) << "drawn on the next frame";
    Step();

    ASSERT_EQ(Rows().size(), 3u);
    EXPECT_EQ(TextOf(Rows()[0], "Ranking_Name"), "P1");
    EXPECT_EQ(TextOf(Rows()[0], "Ranking_Record"), "120");
    EXPECT_EQ(TextOf(Rows()[1], "Ranking_Name"), "P2");
    EXPECT_EQ(TextOf(Rows()[2], "Ranking_Name"), "Me");
    EXPECT_EQ(PlaceOf(Rows()[2]), "57");
    EXPECT_TRUE(ButtonsEnabled());
    EXPECT_FALSE(_poPanel->GetConnecting()->isVisible());
    auto* poRecord = dynamic_cast<engine::ui::Text*>(Named(Rows()[0], "Ranking_Record"));
    EXPECT_EQ(poRecord->getTextColor(), (engine::Color4B{192, 132, 32, 255}));
    EXPECT_EQ(poRecord->getStyle().shadowColor, (engine::Color4B{89, 66, 27, 255}));
    auto* poName = dynamic_cast<engine::ui::Text*>(Named(Rows()[0], "Ranking_Name"));
    EXPECT_FLOAT_EQ(poName->getFontSize(), 36.0f);
}

TEST_F(UILeaderBoardTest, MedalsOnlyForTheFirstThreePlaces) {
    Build();
    Open();
    // Places 1 to 3 get a picture. Place 4 lies just past them, while 0, -2 and 11 make sure that
    // the medal is not looked up by a number outside that range.
    Answer({{1, 9, 0}, {2, 8, 0}, {3, 7, 0}, {4, 6, 0}, {0, 5, 0}, {-2, 4, 0}, {11, 3, 0}});
    Step();
    std::vector<std::string> vecPlaces;
    for (engine::ui::Widget* poRow : Rows())
        vecPlaces.push_back(PlaceOf(poRow));
    EXPECT_EQ(vecPlaces, (std::vector<std::string>{
                             "Resource/UI/Role/Ranking-06.png", "Resource/UI/Role/Ranking-07.png",
                             "Resource/UI/Role/Ranking-08.png", "4", "0", "-2", "11"}));
}

TEST_F(UILeaderBoardTest, AFigureOnlyForARoleTheTableKnows) {
    Build();
    Open();
    // Role 1 is in the table; 0, 99 and -5 are not. Their rows are still listed, with the frame
    // left empty.
    Answer({{1, 9, 1}, {2, 8, 0}, {3, 7, 99}, {4, 6, -5}});
    Step();
    ASSERT_EQ(Rows().size(), 4u);
    engine::Node* poLead = Named(Rows()[0], "Ranking_Lead");
    ASSERT_EQ(poLead->getChildrenCount(), 1u);
    engine::Node* poFigure = poLead->getChildren()[0];
    EXPECT_FLOAT_EQ(poFigure->getScale(), 0.37f);
    // The role's own offset is shifted by a fixed amount to suit the smaller figure, so the
    // expected place is worked out from the table.
    EXPECT_EQ(poFigure->getPosition(),
              MyRoleDataMgr::GetInstance()->GetData(1)->oOffset - engine::Vec2(26.0f, 4.0f));
    for (int i = 1; i < 4; ++i)
        EXPECT_EQ(Named(Rows()[i], "Ranking_Lead")->getChildrenCount(), 0u) << i;
}

TEST_F(UILeaderBoardTest, BoardsAreCachedUntilThePanelCloses) {
    Build();
    Open();
    Answer({{1, 50, 0}, {2, 40, 0}});
    Step();

    Tap(_poPanel->GetBoardButton(1));
    EXPECT_EQ(_poPanel->GetBoard(), 1);
    EXPECT_EQ(Requests().back(), "C2JGetRank (I)Z 2");
    // The old rows go at the moment of switching, so board 0 is not left standing under the title
    // of board 1 while the answer is awaited.
    EXPECT_TRUE(Rows().empty());
    auto* poButton1 = _poPanel->GetBoardButton(1);
    EXPECT_EQ(poButton1->getNormalPicture(), "Resource/UI/Role/Rankingc-10a.png");
    EXPECT_EQ(_poPanel->GetBoardButton(0)->getNormalPicture(), "Resource/UI/Role/Rankingc-09.png");
    Answer({{1, 900, 0}});
    Step();
    ASSERT_EQ(Rows().size(), 1u);
    EXPECT_EQ(TextOf(Rows()[0], "Ranking_Record"), "900");

    // Back to board 0: drawn from its cached rows, without a new request.
    Tap(_poPanel->GetBoardButton(0));
    Step();
    // Still the two requests for boards 0 and 1: going back added none.
    EXPECT_EQ(Requests().size(), 2u);
    ASSERT_EQ(Rows().size(), 2u);
    EXPECT_EQ(TextOf(Rows()[0], "Ranking_Record"), "50");
    EXPECT_TRUE(ButtonsEnabled());
    EXPECT_FALSE(_poPanel->GetConnecting()->isVisible());

    // The third board has its own title.
    Tap(_poPanel->GetBoardButton(2));
    EXPECT_EQ(Requests().back(), "C2JGetRank (I)Z 3");
    auto* poTitle = dynamic_cast<engine::ui::ImageView*>(Named(_poPanel, "Ranking_Title"));
    EXPECT_EQ(poTitle->getPictureName(), "Resource/UI/Role/Rankingc-00.png");
    Answer({});
    Step();

    // Closing drops every board; the next opening asks again.
    Tap(Named(_poPanel, "Ranking_Close"));
    EXPECT_FALSE(_poPanel->isVisible());
    for (int i = 0; i < UILeaderBoard::_I_BOARD_COUNT; ++i) {
        EXPECT_TRUE(_poPanel->GetRows(i).empty());
        EXPECT_FALSE(_poPanel->IsRequested(i));
    }
    Open();
    // Three boards were asked for once, and this opening makes the fourth request. It ends in 3
    // because the panel comes back on the board shown last.
    EXPECT_EQ(Requests().size(), 4u);
    EXPECT_EQ(Requests().back(), "C2JGetRank (I)Z 3");
}

TEST_F(UILeaderBoardTest, LateAnswersAreDroppedAndNeverDrawnTwice) {
    Build();
    // Closed: rows and the end of a list are dropped.
    Answer({{1, 10, 0}});
    Step();
    EXPECT_TRUE(_poPanel->GetRows(0).empty());

    Open();
    Answer({{1, 10, 0}, {2, 9, 0}});
    Step();
    ASSERT_EQ(Rows().size(), 2u);
    // The same answer again after the list finished: not loading, so nothing changes.
    Answer({{1, 10, 0}, {2, 9, 0}});
    // Two frames, so that a second drawing of the same rows would have had time to happen.
    Step(2);
    EXPECT_EQ(_poPanel->GetRows(0).size(), 2u);
    EXPECT_EQ(Rows().size(), 2u);

    // A board closed while loading ignores the answers of its old request.
    Open(false);
    Open();
    Open(false);
    // This arrives with the panel closed and must leave no trace. After the next opening the list
    // is empty until its own answer comes, and P3 as the single row shows that P1 was not kept.
    Answer({{1, 10, 0}});
    Step();
    EXPECT_TRUE(_poPanel->GetRows(0).empty());
    Open();
    EXPECT_TRUE(Rows().empty());
    Answer({{3, 8, 0}});
    Step();
    ASSERT_EQ(Rows().size(), 1u);
    EXPECT_EQ(TextOf(Rows()[0], "Ranking_Name"), "P3");
}

TEST_F(UILeaderBoardTest, AnEmptyListDrawsNothingAndEnablesTheButtons) {
    Build();
    Open();
    // The end of a list without rows still finishes the loading, otherwise the buttons would stay
    // locked.
    Answer({});
    Step();
    EXPECT_TRUE(Rows().empty());
    EXPECT_TRUE(ButtonsEnabled());
    EXPECT_FALSE(_poPanel->GetConnecting()->isVisible());
}

TEST_F(UILeaderBoardTest, NoAnswerKeepsWaitingAndCloseStillWorks) {
    Build();
    Open();
    // Waiting has no time limit within these 120 frames. Closing is the way out, so its button has
    // to work while the board buttons are locked.
    Step(120);
    EXPECT_TRUE(_poPanel->GetConnecting()->isVisible());
    EXPECT_FALSE(ButtonsEnabled());
    Tap(_poPanel->GetBoardButton(1));  // disabled
    EXPECT_EQ(_poPanel->GetBoard(), 0);
    Tap(Named(_poPanel, "Ranking_Close"));
    EXPECT_FALSE(_poPanel->IsShown());

    // Cleared so that the message can come only from the next call, a command that belongs to the
    // friends panel.
    log.clear();
    EXPECT_FALSE(MyUIMgr::GetInstance()->RunUI(UIIndex_LeaderBoard, UIRun_ShowFriend));
    EXPECT_TRUE(log.contains("[Error] Error Common! UIIndex = 6, Common = 24"));
}

}  // namespace
