// The theme and game-state listeners the table managers share: one listener per manager and
// event, registering twice adds nothing, unregistering and releasing remove it.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "Classes/Data/MyAudioDataMgr.h"
#include "Classes/Data/MyLevelDataMgr.h"
#include "Classes/Data/MyOriginDataMgr.h"
#include "Classes/Data/MyPlayerDataMgr.h"
#include "Classes/Data/MyRoleDataMgr.h"
#include "Classes/Data/MySegmentDataMgr.h"
#include "Classes/Data/MyThemeDataMgr.h"
#include "Classes/Data/MyTrapDataMgr.h"
#include "engine/scene/Director.h"
#include "engine/scene/EventDispatcher.h"
#include "tests/Data/TableFixture.h"

namespace {

// One manager paired with one event. The callables hide the manager's type, so a single loop can
// run the same steps over every pairing.
struct ListenerCase {
    const char* szName;
    const std::string* pszEvent;
    std::function<void()> fnCreate;
    std::function<void()> fnRegist;
    std::function<void()> fnUnregist;
    std::function<void()> fnRelease;
};

// The lambdas capture nothing and look the instance up on each call, so they stay valid after a
// release; calling any but the last one then would build a new manager.
template <typename TMgr>
ListenerCase ThemeCase(const char* szName) {
    return {szName,
            &EVENT_THEME_CHANGE,
            [] { TMgr::GetInstance(); },
            [] { TMgr::GetInstance()->RegistEventThemeChange(); },
            [] { TMgr::GetInstance()->UnregistEventThemeChange(); },
            [] { TMgr::Release(); }};
}

template <typename TMgr>
ListenerCase GameStateCase(const char* szName) {
    return {szName,
            &EVENT_GAME_STATE_CHANGE,
            [] { TMgr::GetInstance(); },
            [] { TMgr::GetInstance()->RegistEventGameStateChange(); },
            [] { TMgr::GetInstance()->UnregistEventGameStateChange(); },
            [] { TMgr::Release(); }};
}

class TableListenerTest : public TableFixture {
  protected:
    std::size_t Listeners(const std::string& szEvent) {
        return engine::Director::getInstance().getEventDispatcher().getListenerCount(szEvent);
    }
};

TEST_F(TableListenerTest, EachManagerKeepsOneListenerPerEventUntilItGoes) {
    // The segment and trap managers appear twice because they listen to both events. Each row ends
    // with a release, so the second row for such a manager builds it anew.
    const ListenerCase aCases[] = {
        ThemeCase<MyAudioDataMgr>("audio"),         ThemeCase<MyOriginDataMgr>("origin"),
        ThemeCase<MyRoleDataMgr>("role"),           ThemeCase<MySegmentDataMgr>("segment"),
        ThemeCase<MyThemeDataMgr>("theme"),         ThemeCase<MyTrapDataMgr>("trap"),
        GameStateCase<MyLevelDataMgr>("level"),     GameStateCase<MyPlayerDataMgr>("player"),
        GameStateCase<MySegmentDataMgr>("segment"), GameStateCase<MyTrapDataMgr>("trap"),
    };
    for (const ListenerCase& oCase : aCases) {
        SCOPED_TRACE(std::string(oCase.szName) + " on " + *oCase.pszEvent);
        // Later counts are compared with this baseline and not with zero, so listeners held by
        // others on the same event do not disturb the result.
        const std::size_t uBefore = Listeners(*oCase.pszEvent);
        // This has to construct the manager. If an instance were left over from before, its
        // listener would already be in the baseline and the count would not rise.
        oCase.fnCreate();
        EXPECT_EQ(Listeners(*oCase.pszEvent), uBefore + 1) << "the constructor registers";
        oCase.fnRegist();
        EXPECT_EQ(Listeners(*oCase.pszEvent), uBefore + 1) << "registering twice adds nothing";
        oCase.fnUnregist();
        // The repeat shows that a cleared handle removes nothing more: the count has to stay at
        // the baseline and not drop below it.
        oCase.fnUnregist();
        EXPECT_EQ(Listeners(*oCase.pszEvent), uBefore);
        // The listener has to be back before the release, otherwise the last check would pass even
        // if destruction removed nothing.
        oCase.fnRegist();
        EXPECT_EQ(Listeners(*oCase.pszEvent), uBefore + 1) << "a cleared handle registers again";
        oCase.fnRelease();
        EXPECT_EQ(Listeners(*oCase.pszEvent), uBefore) << "destruction unregisters";
    }
}

}  // namespace
