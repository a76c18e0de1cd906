// The daily reward dialog of the resident panel in the running main scene: the day rule, the
// share and invite offers, the chosen rows, and the diamond when Facebook reports success.
#include <gtest/gtest.h>

#include <cstring>
#include <ctime>
#include <memory>
#include <string>

#include "Classes/Data/MyPlayerDataMgr.h"
#include "Classes/Data/MyTextDataMgr.h"
#include "Classes/Frame/MainScene.h"
#include "Classes/Frame/MyGameStateMgr.h"
#include "Classes/Platform/MyFBMgr.h"
#include "Classes/UI/MyUIMgr.h"
#include "Classes/UI/UIStayResident.h"
#include "engine/app/Device.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "tests/Frame/MainSceneFixture.h"
#include "tests/support/RecordingFacebookPlugin.h"

namespace {

// Local noon of a calendar day, so the day of the year is the same in every time zone rule.
std::int64_t Noon(int iYear, int iMonth, int iDay) {
    // A tm counts years from 1900 and months from 0, so 2027, 3, 1 is stored as 127, 2, 1.
    std::tm oDay{};
    oDay.tm_year = iYear - 1900;
    oDay.tm_mon = iMonth - 1;
    oDay.tm_mday = iDay;
    oDay.tm_hour = 12;
    // A negative value lets mktime work out whether summer time applies on that day; a fixed 0 or
    // 1 could shift noon by an hour.
    oDay.tm_isdst = -1;
    return static_cast<std::int64_t>(std::mktime(&oDay));
}

// Reads the time through a pointer at every call, so a test moves the clock by assigning its own
// variable. That variable must outlive the backend.
class FixedClock : public engine::DeviceBackend {
  public:
    explicit FixedClock(std::int64_t* plNow) : _plNow(plNow) {}
    std::string getLocaleName() const override { return "en_US"; }
    bool openUrl(const std::string&) override { return false; }
    std::int64_t getCurrentTime() const override { return *_plNow; }

  private:
    std::int64_t* _plNow;
};

class LoginGetTest : public MainSceneFixture {
  protected:
    void SetUp() override {
        MainSceneFixture::SetUp();
        engine::Device::getInstance().setBackend(std::make_unique<FixedClock>(&_lNow));
        _lNow = Noon(2027, 3, 1);
    }
    void TearDown() override {
        // The clock points into this fixture, so it is taken out while _lNow still exists.
        engine::Device::getInstance().setBackend(nullptr);
        MainSceneFixture::TearDown();
    }
    // A named player whose last offer was long ago, with or without a Facebook id.
    void LaunchNamed(const char* szFBID) {
        Launch([szFBID] {
            MyPlayerDataMgr* poPlayer = MyPlayerDataMgr::GetInstance();
            std::strcpy(poPlayer->_szName, "Morgan");
            std::strcpy(poPlayer->_szFBID, szFBID);
            // 20 January is day 20 of the year and the clock's 1 March is day 60, so an offer is
            // due at launch.
            poPlayer->_uLastLoginGetTime = static_cast<int>(Noon(2027, 1, 20));
        });
    }
    UIStayResident* Resident() const { return Main()->GetStayResident(); }
    bool DialogShown() const { return Shown(Find("UI_LogInGet")); }
    void StepFrames(int iCount) {
        // The condition never holds, so the full count of frames runs.
        StepUntil([] { return false; }, iCount);
    }
    // Offers again until the draw gives an invite offer (seven times in ten).
    void OfferInvite() {
        MyPlayerDataMgr* poPlayer = MyPlayerDataMgr::GetInstance();
        // The launch may already have drawn an invite, and then the loop does not run. Otherwise
        // each round makes an offer due again and hides the dialog that a share draw left open.
        // Forty misses in a row at three in ten are practically impossible, so the assertion below
        // does not fail by chance.
        for (int i = 0; i < 40 && !Resident()->_bWaitInvitableFriends; ++i) {
            poPlayer->_uLastLoginGetTime = static_cast<int>(Noon(2027, 1, 20));
            Resident()->ShowLoginGetUI(false);
            Resident()->CheckLoginGet();
        }
        ASSERT_TRUE(Resident()->_bWaitInvitableFriends);
    }
    // Builds the answer to the friend request: a data array with ids inv-1, inv-2 and so on, and
    // names Friend 1, Friend 2. A comma precedes each entry except the first, and a count of 0
    // gives an empty array.
    std::string InvitableAnswer(int iCount) {
        std::string strData;
        for (int i = 1; i <= iCount; ++i) {
            strData += std::string(i > 1 ? "," : "") + "{\"id\":\"inv-" + std::to_string(i) +
                       "\",\"name\":\"Friend " + std::to_string(i) + "\"}";
        }
        return "{\"data\":[" + strData + "]}";
    }

    RecordingFacebookPlugin _oPlugin;
    std::int64_t _lNow = 0;
};

TEST_F(LoginGetTest, WithoutAFacebookIdTheShareOfferIsMadeAndACancelledSharePaysOneDiamond) {
    LaunchNamed("");
    ASSERT_TRUE(DialogShown());
    // Text 36 belongs to the share offer, text 35 to the invite offer.
    EXPECT_EQ(TextOf("LogInGet_Share"), MyTextDataMgr::GetInstance()->GetData(36)->strText);
    EXPECT_FALSE(Shown(Find("InvitingFriendsButton")));
    // Making the offer stores the current time, which is what stops a second one on the same day.
    EXPECT_EQ(MyPlayerDataMgr::GetInstance()->_uLastLoginGetTime, static_cast<int>(_lNow));

    int iDiamonds = MyPlayerDataMgr::GetInstance()->_iDiamond;
    _oPlugin.loggedIn = true;
    ASSERT_TRUE(TapWidget("LogInGet_Y"));
    EXPECT_FALSE(DialogShown());
    ASSERT_EQ(_oPlugin.calls.size(), 2u);  // init, share
    std::string strShare = _oPlugin.calls[1];
    // A search that may match only at position 0 is a prefix test. The rest of the picture's name
    // stays open, apart from its ending checked below.
    EXPECT_EQ(strShare.rfind(std::string("share 1 https://play.google.com/store/apps/details?id="
                                         "org.cryptrail.app ") +
                                 MyFBMgr::_SZ_TITLE + " " +
                                 MyTextDataMgr::GetInstance()->GetData(30)->strText +
                                 " https://cryptrail.org/share/daily",
                             0),
              0u)
        << strShare;
    EXPECT_EQ(strShare.substr(strShare.size() - 4), ".jpg");

    // The failure comes first and must leave the count alone, so the one diamond after it can come
    // only from the cancel.
    MyFBMgr::GetInstance()->onSharedFailed("no");
    StepFrames(1);
    EXPECT_EQ(MyPlayerDataMgr::GetInstance()->_iDiamond, iDiamonds);
    MyFBMgr::GetInstance()->onSharedCancel();
    StepFrames(1);
    EXPECT_EQ(MyPlayerDataMgr::GetInstance()->_iDiamond, iDiamonds + 1);
}

TEST_F(LoginGetTest, AnOfferIsMadeOncePerDayOfTheYear) {
    LaunchNamed("");
    MyPlayerDataMgr* poPlayer = MyPlayerDataMgr::GetInstance();
    // The rule compares days of the year and ignores the year itself. 31 December 2026 is day 365
    // and 1 January 2027 is day 1, so an offer is made; 1 March is day 60 in both 2026 and 2027,
    // so none is. In the last row the days differ, and only the empty name holds the offer back.
    struct Case {
        const char* szName;
        std::int64_t lLast;
        std::int64_t lNow;
        bool bNamed;
        bool bOffered;
    } aoCases[] = {
        {"31 December, then 1 January", Noon(2026, 12, 31), Noon(2027, 1, 1), true, true},
        {"the same day a year later", Noon(2026, 3, 1), Noon(2027, 3, 1), true, false},
        {"earlier the same day", Noon(2027, 3, 1) - 3600, Noon(2027, 3, 1), true, false},
        {"never (-1)", -1, Noon(2027, 3, 1), true, false},
        {"no nickname yet", Noon(2026, 1, 1), Noon(2027, 3, 1), false, false},
    };
    for (const Case& roCase : aoCases) {
        // Hides the dialog left by the launch or the previous case, which would otherwise count as
        // an offer.
        Resident()->ShowLoginGetUI(false);
        poPlayer->_uLastLoginGetTime = static_cast<int>(roCase.lLast);
        std::strcpy(poPlayer->_szName, roCase.bNamed ? "Morgan" : "");
        _lNow = roCase.lNow;
        Resident()->CheckLoginGet();
        EXPECT_EQ(DialogShown(), roCase.bOffered) << roCase.szName;
        // The stored time moves to now only with an offer; a check that offers nothing leaves it
        // as it was.
        EXPECT_EQ(poPlayer->_uLastLoginGetTime,
                  static_cast<int>(roCase.bOffered ? roCase.lNow : roCase.lLast))
            << roCase.szName;
    }
}

TEST_F(LoginGetTest, AnInviteOfferShowsTheDrawnFriendsAndInvitesExactlyTheChosenRows) {
    LaunchNamed("100000000000001");
    _oPlugin.loggedIn = true;
    _oPlugin.permissions = {"user_friends"};
    OfferInvite();
    // Unlike a share offer, an invite offer stays hidden until the friend list has arrived.
    EXPECT_FALSE(DialogShown());

    // The list arrives during a run: the dialog waits for the menu.
    MyGameStateMgr::GetInstance()->_eGameState = GameState_Play;
    MyFBMgr::GetInstance()->onAPI("GetInvitableFriends", InvitableAnswer(3));
    StepFrames(2);
    EXPECT_FALSE(DialogShown());
    MyGameStateMgr::GetInstance()->_eGameState = GameState_Wait;
    StepFrames(1);
    ASSERT_TRUE(DialogShown());
    EXPECT_EQ(TextOf("LogInGet_Share"), MyTextDataMgr::GetInstance()->GetData(35)->strText);

    std::vector<std::string> vecShown;
    for (int i = 1; i <= 10; ++i)
        vecShown.push_back(TextOf(("FriendsName_" + std::to_string(i)).c_str()));
    std::vector<std::string> vecNames = vecShown;
    // The friends may stand in any order in the rows, so the three names are sorted before the
    // comparison. The sort works on a copy and leaves vecShown in row order for the checks by row
    // number.
    std::sort(vecNames.begin(), vecNames.begin() + 3);
    EXPECT_EQ(std::vector<std::string>(vecNames.begin(), vecNames.begin() + 3),
              (std::vector<std::string>{"Friend 1", "Friend 2", "Friend 3"}));
    auto check = [this](int iRow) {
        return dynamic_cast<engine::ui::CheckBox*>(
            Find(("FriendsCheck_" + std::to_string(iRow)).c_str()));
    };
    // Three friends fill rows 1 to 3 of ten; the rest must be blank and unticked, or an empty row
    // could be invited.
    for (int i = 4; i <= 10; ++i) {
        EXPECT_EQ(vecShown[i - 1], "") << i;
        EXPECT_FALSE(check(i)->isSelected()) << i;
    }

    ASSERT_TRUE(TapWidget("InvitingFriendsButton"));
    ASSERT_TRUE(Shown(Find("InvitingFriends")));
    // Filled rows start ticked, so this tap takes row 2 out of the choice.
    ASSERT_TRUE(TapWidget("FriendsCheck_2"));
    EXPECT_FALSE(check(2)->isSelected());
    // Forgets the earlier calls, so the comparison below covers just what the yes button sends.
    _oPlugin.calls.clear();
    ASSERT_TRUE(TapWidget("LogInGet_Y"));
    // Rows 1 and 3, in the order of the selection map.
    auto oSelect = MyFBMgr::GetInstance()->_mapInviteSelect.begin();
    std::string strFirst = oSelect->first;
    // The unticked friend keeps its entry in the map, so row 3 is two steps from the first entry,
    // not one.
    std::advance(oSelect, 2);
    std::string strTitle = MyFBMgr::_SZ_TITLE;
    EXPECT_EQ(_oPlugin.calls,
              std::vector<std::string>{"invite ids " + strFirst + "," + oSelect->first + " " +
                                       strTitle + "|" + strTitle});
    EXPECT_TRUE(DialogShown());  // open until the reward comes

    // Nobody chosen: the yes button goes grey and off.
    TapWidget("FriendsCheck_1");
    TapWidget("FriendsCheck_3");
    auto* poYes = dynamic_cast<engine::ui::Button*>(Find("LogInGet_Y"));
    EXPECT_FALSE(poYes->isEnabled());
    // Cleared again, so that any call from the disabled button would show.
    _oPlugin.calls.clear();
    TapWidget("LogInGet_Y");
    EXPECT_TRUE(_oPlugin.calls.empty());
    // A single ticked row is enough to enable the button again.
    TapWidget("FriendsCheck_3");
    EXPECT_TRUE(poYes->isEnabled());

    int iDiamonds = MyPlayerDataMgr::GetInstance()->_iDiamond;
    // The reported success, not the tap on yes, pays the diamond and closes the dialog.
    MyFBMgr::GetInstance()->onInviteFriendsWithInviteIdsResult(true, "");
    StepFrames(1);
    EXPECT_EQ(MyPlayerDataMgr::GetInstance()->_iDiamond, iDiamonds + 1);
    EXPECT_FALSE(DialogShown());
}

TEST_F(LoginGetTest, NoInvitableFriendsTurnTheOfferIntoTheShareOffer) {
    LaunchNamed("100000000000001");
    _oPlugin.loggedIn = true;
    _oPlugin.permissions = {"user_friends"};
    OfferInvite();
    MyFBMgr::GetInstance()->onAPI("GetInvitableFriends", "{\"data\":[]}");
    StepFrames(1);
    ASSERT_TRUE(DialogShown());
    // The offer itself must change type, not only its text, because the yes button has to share
    // from now on.
    EXPECT_EQ(Resident()->_eLoginGetType, LoginGetShare);
    EXPECT_EQ(TextOf("LogInGet_Share"), MyTextDataMgr::GetInstance()->GetData(36)->strText);
}

}  // namespace
