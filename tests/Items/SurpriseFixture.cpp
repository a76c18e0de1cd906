/*
 * Prepares a theme, real item factories and a recording audio backend on top of the team fixture,
 * and offers helpers to place traps and roles by world position. SetUp and TearDown depend on
 * their order, since the theme change builds traps and placed items must go before the data behind
 * them. Sounds travel through the audio engine into one list shared by the whole file, which the
 * query helpers read.
 */
#include "tests/Items/SurpriseFixture.h"

#include <algorithm>
#include <memory>

#include "Classes/Data/MyPlayerDataMgr.h"
#include "Classes/Data/MyTableMgrs.h"
#include "Classes/Data/MyThemeDataMgr.h"
#include "Classes/Data/MyTrapDataMgr.h"
#include "Classes/Items/DeadAnim.h"
#include "Classes/Items/MyItemMgr.h"
#include "Classes/Items/Surprise.h"
#include "Classes/Team/MyRoleControler.h"
#include "Classes/Team/Role.h"
#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioEngine.h"

namespace {

std::vector<std::string> s_vecSounds;

class RecordingAudio : public engine::AudioBackend {
  public:
    int play(const std::string& szPath, bool, float) override {
        // Keeps only the file name: "a/b/Hit.ogg" is stored as "Hit.ogg". Without a slash the
        // search gives npos, and npos + 1 wraps to 0, so the whole name is kept.
        s_vecSounds.push_back(szPath.substr(szPath.find_last_of('/') + 1));
        return ++_iHandle;
    }
    void stop(int) override {}
    void setVolume(int, float) override {}
    void pauseAll() override {}
    void resumeAll() override {}
    void stopAll() override {}
    void preload(const std::string&) override {}
    bool isPlaying(int) const override { return false; }

  private:
    int _iHandle = 0;
};

}  // namespace

void SurpriseFixture::SetUp() {
    TeamFixture::SetUp();
    CreateTableMgrs();
    s_vecSounds.clear();
    engine::AudioEngine::getInstance().setBackend(std::make_unique<RecordingAudio>());
    // The theme's folder and sheet first: the pools rebuild their traps in the same event.
    MyThemeDataMgr::GetInstance()->ChangeTheme(ThemeType_Thriller);
    Surprise::RegistFactories();
    // Comes last because this change makes the pools build their traps, which needs the tables,
    // the theme and the factories in place.
    MyPlayerDataMgr::GetInstance()->SetThemeType(ThemeType_Thriller);
}

void SurpriseFixture::TearDown() {
    // Items go first, while the tables and copied rows they were made from still exist; the rows
    // are deleted at the very end.
    for (MyItem* poItem : _vecItems)
        poItem->Free();
    _vecItems.clear();
    MyItemMgr::_pfnCreateTrap = nullptr;
    MyItemMgr::_pfnCreateOrigin = nullptr;
    MyItemMgr::_pfnCreateTreasure = nullptr;
    MyItemMgr::_pfnCreateMoney = nullptr;
    engine::AudioEngine::getInstance().setBackend(nullptr);
    TeamFixture::TearDown();
    ReleaseTableMgrs();
    for (TrapData* poRow : _vecRows)
        delete poRow;
    _vecRows.clear();
}

const TrapData* SurpriseFixture::Row(unsigned short usID) {
    return MyTrapDataMgr::GetInstance()->GetData(usID);
}

// Gives a test a row it can alter without touching the shared table. The fixture owns the copy
// until TearDown, and usID must name an existing row.
TrapData* SurpriseFixture::RowCopy(unsigned short usID) {
    _vecRows.push_back(new TrapData(*Row(usID)));
    return _vecRows.back();
}

Surprise* SurpriseFixture::PlaceTrap(const TrapData* poRow, const engine::Vec2& oWorld) {
    Surprise* poTrap = Keep(Surprise::CreateTrap(poRow));
    if (!poTrap)
        return nullptr;
    poTrap->setPosition(_poLayer->convertToNodeSpace(oWorld));
    poTrap->Play(_poLayer);
    return poTrap;
}

Surprise* SurpriseFixture::PlaceTrap(unsigned short usID, const engine::Vec2& oWorld) {
    return PlaceTrap(Row(usID), oWorld);
}

Role* SurpriseFixture::RoleAt(std::size_t i, const engine::Vec2& oWorld) {
    Role* poRole = TeamAt(i);
    // Converts through the role's own parent, and passes on a null when the team has no such
    // place.
    if (poRole)
        poRole->setPosition(poRole->getParent()->convertToNodeSpace(oWorld));
    return poRole;
}

Role* SurpriseFixture::AddMember(unsigned short usRoleID) {
    _poControler->AddRole(usRoleID);
    return TeamAt(TeamSize() - 1);
}

void SurpriseFixture::BuildTeam(std::size_t iCount) {
    // Only adds roles: a team already as large as iCount is left as it is, but the 60 steps run
    // either way.
    while (TeamSize() < iCount)
        _poControler->AddRole(2);
    Step(60);
}

const std::vector<std::string>& SurpriseFixture::Sounds() const {
    return s_vecSounds;
}

// Matches any part of a name, so "Fx_Coin" finds "Fx_Coin_Thriller.ogg".
bool SurpriseFixture::Played(const std::string& szPart) const {
    return std::any_of(s_vecSounds.begin(), s_vecSounds.end(), [&](const std::string& szSound) {
        return szSound.find(szPart) != std::string::npos;
    });
}

void SurpriseFixture::ClearSounds() {
    s_vecSounds.clear();
}

int SurpriseFixture::PlayingDeadAnims(DeadAnimType eType) {
    const std::vector<DeadAnim*>& rvecList = MyItemMgr::GetInstance()->GetDeadAnimList(eType);
    // The pool also holds idle effects, so its size would count too many.
    return static_cast<int>(std::count_if(rvecList.begin(), rvecList.end(),
                                          [](DeadAnim* poAnim) { return poAnim->IsInPlay(); }));
}
