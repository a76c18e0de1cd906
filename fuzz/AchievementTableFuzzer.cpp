// The achievement table loader on any text, with progress read from a valid save file.
#include <string>

#include "Classes/Data/MyRoleAchDataMgr.h"
#include "fuzz/FuzzEnvironment.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pucData, std::size_t uSize) {
    fuzz::SetUpEnvironment();
    // Every input starts from the same fresh save file.
    fuzz::ClearWritableDir();
    fuzz::WriteResource("Data/Achievement.json",
                        std::string(reinterpret_cast<const char*>(pucData), uSize));
    MyRoleAchDataMgr* poAch = MyRoleAchDataMgr::GetInstance();
    for (int iTab = -1; iTab <= ACH_DISPLAY_COUNT; ++iTab) {
        for (const auto& oEntry : poAch->GetDisplayMap(iTab)) {
            fuzz::Check(oEntry.second != nullptr, "tab rows exist");
        }
    }
    for (int i = 0; i < ACH_TYPE_COUNT; ++i) {
        poAch->UpdateAchievement(static_cast<AchievementType>(i), 1000);
    }
    poAch->SaveData();
    ParsePlayerRoleAchData oRecord;
    poAch->RetriveL2PParsePlayerRoleAchData(&oRecord);
    poAch->_oCloudData = oRecord;
    poAch->ActiveParseData();
    MyRoleAchDataMgr::Release();
    fuzz::EndInput();
    return 0;
}
