// One shipped table on any text, read by its real manager, then used the way the game uses it.
// Built once per table: FUZZ_TABLE names the table (see CMakeLists.txt).
#include <cstdlib>
#include <string>

#include "Classes/Data/MyAudioDataMgr.h"
#include "Classes/Data/MyLevelDataMgr.h"
#include "Classes/Data/MyOriginDataMgr.h"
#include "Classes/Data/MyRoleDataMgr.h"
#include "Classes/Data/MySegmentDataMgr.h"
#include "Classes/Data/MyTextDataMgr.h"
#include "Classes/Data/MyThemeDataMgr.h"
#include "Classes/Data/MyTrapDataMgr.h"
#include "Classes/Data/RoleSaveData.h"
#include "engine/audio/AudioEngine.h"
#include "fuzz/FuzzEnvironment.h"

namespace {

// Each theme is a single bit, not a running number.
const int THEMES[] = {1, 2, 4, 8};

void UseSegments() {
    MySegmentDataMgr* poMgr = MySegmentDataMgr::GetInstance();
    for (const auto& oEntry : poMgr->GetDataMap())
        fuzz::Check(poMgr->GetData(oEntry.first) != nullptr, "segment rows are found by id");
    // The random map is prepared before the first draw.
    poMgr->InitRandomMap();
    // Steps from -3 through 4 and 11 up to 298, so draws are tried below zero and at high levels.
    // Both segment types must always yield a row, whatever the table held.
    for (int iLevel = -3; iLevel < 300; iLevel += 7) {
        fuzz::Check(poMgr->GetDataByRandom(SegmentType_Wall, iLevel) != nullptr, "wall draw");
        fuzz::Check(poMgr->GetDataByRandom(SegmentType_Road, iLevel) != nullptr, "road draw");
    }
    MySegmentDataMgr::Release();
}

void UseLevels() {
    MyLevelDataMgr* poMgr = MyLevelDataMgr::GetInstance();
    poMgr->InitCache();
    // Runs from -5 to 1997 in steps of 13; levels below zero must get a row as well.
    for (int iLevel = -5; iLevel < 2000; iLevel += 13)
        fuzz::Check(poMgr->GetData(iLevel) != nullptr, "every level has a row");
    MyLevelDataMgr::Release();
}

void UseTraps() {
    MyTrapDataMgr* poMgr = MyTrapDataMgr::GetInstance();
    for (int iTheme : THEMES) {
        poMgr->InitRandomMap(iTheme);
        // Sky is the last position tried, and the bound includes it. Unlike the segment draws, the
        // results are not checked, so a draw without a trap is accepted here.
        for (int iPosition = 0; iPosition <= TrapPosition_Sky; ++iPosition) {
            for (int iLevel = -3; iLevel < 300; iLevel += 17)
                poMgr->GetDataByRandom(static_cast<TrapPosition>(iPosition), iLevel);
        }
    }
    MyTrapDataMgr::Release();
}

void UsePartners() {
    MyOriginDataMgr* poMgr = MyOriginDataMgr::GetInstance();
    for (int iTheme : THEMES) {
        // The masks go from no bit set, through one and eight, to all sixteen, so the list is
        // built at both extremes.
        for (unsigned short usMask : {0x0000, 0x0001, 0x00FF, 0xFFFF}) {
            poMgr->InitRandomList(iTheme, usMask);
            // Twenty draws from each list also exercise repeated drawing, including from a list
            // that may be short.
            for (int i = 0; i < 20; ++i)
                poMgr->GetDataByRandom();
        }
    }
    MyOriginDataMgr::Release();
}

void UseRoles() {
    MyRoleDataMgr* poMgr = MyRoleDataMgr::GetInstance();
    RoleSaveData aOwn[ROLE_SAVE_COUNT] = {};
    // Marks roles 0, 3, 6 and so on as owned, giving the draws below a mix of owned and unowned
    // roles. The rest stay zero from the initialiser.
    for (int i = 0; i < ROLE_SAVE_COUNT; i += 3)
        aOwn[i].bOwn = 1;
    poMgr->UpdateOwn(aOwn);
    for (int iTheme : THEMES) {
        poMgr->InitRandomMap(iTheme);
        for (unsigned short usKind = 0; usKind < 4; ++usKind)
            poMgr->GetDataByRandom(usKind);
        poMgr->GetRandomRoleID();
    }
    // Ids 0 to 119 must all return a row, even those that the fuzzed table doesn't list.
    for (unsigned short usID = 0; usID < 120; ++usID)
        fuzz::Check(poMgr->GetData(usID) != nullptr, "every role id has a row");
    MyRoleDataMgr::Release();
}

void UseThemes() {
    MyThemeDataMgr* poMgr = MyThemeDataMgr::GetInstance();
    for (int iTheme : THEMES) {
        fuzz::Check(poMgr->GetData(iTheme) != nullptr, "every theme has a row");
        poMgr->ChangeTheme(iTheme);
        // Treasure roles are asked for after ChangeTheme, so each theme in turn is the current
        // one.
        poMgr->GetTreasureRole(0);
        poMgr->GetTreasureRole(1);
    }
    MyThemeDataMgr::Release();
}

void UseAudio() {
    engine::AudioEngine::getInstance().setBackend(nullptr);
    MyAudioDataMgr* poMgr = MyAudioDataMgr::GetInstance();
    poMgr->Preload();
    for (int iIndex = 0; iIndex < 40; ++iIndex) {
        // Even indexes pass true and odd ones false, so both modes are used; each sound is stopped
        // straight away.
        poMgr->Play(iIndex, iIndex % 2 == 0);
        poMgr->Stop(iIndex);
    }
    poMgr->SetMusicVolume(0.5f);
    poMgr->SetEffectVolume(0.0f);
    poMgr->StopAll();
    MyAudioDataMgr::Release();
}

void UseTexts() {
    MyTextDataMgr* poMgr = MyTextDataMgr::GetInstance();
    // Starts at -1 so that an id below the table is covered too.
    for (int iIndex = -1; iIndex < 300; ++iIndex)
        fuzz::Check(poMgr->GetData(iIndex) != nullptr, "every text id has a row");
    MyTextDataMgr::Release();
}

// Pairs a table's file name with the function that drives its manager. Each function releases its
// manager at the end, so the next input is parsed afresh.
struct Table {
    const char* szFile;
    void (*fnUse)();
};

// Both audio files map to UseAudio, since one manager serves them; only the file being fuzzed
// differs.
const Table TABLES[] = {
    {"Scene.json", UseSegments},   {"Trap_Level.json", UseLevels}, {"Trap.json", UseTraps},
    {"Partner.json", UsePartners}, {"Role.json", UseRoles},        {"Theme.json", UseThemes},
    {"AudioPath.json", UseAudio},  {"Audio.json", UseAudio},       {"Text.json", UseTexts},
};

const Table& ThisTable() {
    for (const Table& roTable : TABLES) {
        // Wrapping the name in std::string compares the characters, not the pointers. A FUZZ_TABLE
        // that matches no entry ends in the abort below.
        if (std::string(roTable.szFile) == FUZZ_TABLE)
            return roTable;
    }
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pucData, std::size_t uSize) {
    fuzz::SetUpEnvironment();
    const Table& roTable = ThisTable();
    // Reseeding for every input makes lrand48-style draws depend only on that input, so a finding
    // can be replayed alone.
    srand48(1);
    // The file must be in place before fnUse, which creates the manager that reads it.
    fuzz::WriteResource(std::string("Data/") + roTable.szFile,
                        std::string(reinterpret_cast<const char*>(pucData), uSize));
    roTable.fnUse();
    fuzz::EndInput();
    return 0;
}
