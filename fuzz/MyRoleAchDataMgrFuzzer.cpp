// Role ownership and achievements on any "Roach.bin": never a crash, and the merge and cloud
// paths stay in their arrays.
#include "Classes/Data/MyRoleAchDataMgr.h"
#include "fuzz/FuzzEnvironment.h"

namespace {

// A small fixed table, so that only the save file varies between inputs. Its last row jumps to
// index 99, so the indexes are not contiguous.
const char* const TABLE = R"([
 {"ACH_INDEX":0,"ACH_TYPE":0,"ACH_COND_TYPE":0,"ACH_DISPLAY_TYPE":0,"ACH_DESC":"a","ACH_DESC_CN":"a","ACH_REWARD":10,"ACH_TIMES":100},
 {"ACH_INDEX":1,"ACH_TYPE":8,"ACH_COND_TYPE":1,"ACH_DISPLAY_TYPE":1,"ACH_DESC":"b","ACH_DESC_CN":"b","ACH_REWARD":11,"ACH_TIMES":50},
 {"ACH_INDEX":99,"ACH_TYPE":18,"ACH_COND_TYPE":0,"ACH_DISPLAY_TYPE":3,"ACH_DESC":"c","ACH_DESC_CN":"c","ACH_REWARD":99,"ACH_TIMES":3}
])";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pucData, std::size_t uSize) {
    fuzz::SetUpEnvironment();
    // The table is the same for every input and lies in the resource root, which ClearWritableDir
    // does not touch, so one write per process is enough.
    static bool s_bTable = false;
    if (!s_bTable) {
        fuzz::WriteResource("Data/Achievement.json", TABLE);
        s_bTable = true;
    }
    if (!fuzz::WriteSaveFromInput("Roach.bin", pucData, uSize))
        return 0;

    MyRoleAchDataMgr* poAch = MyRoleAchDataMgr::GetInstance();
    int iOwned = poAch->RetriveLocalRoleCount();
    fuzz::Check(iOwned >= 0 && iOwned <= ROLE_SAVE_COUNT, "owned count");
    for (int i = 0; i < ACH_TYPE_COUNT; ++i) {
        // The amount grows with the input size and is at least 1, so each achievement type gets a
        // positive update.
        poAch->UpdateAchievement(static_cast<AchievementType>(i), 1 + static_cast<int>(uSize));
    }
    ParsePlayerRoleAchData oRecord;
    poAch->RetriveL2PParsePlayerRoleAchData(&oRecord);
    // Feed the record back as if it came from the cloud.
    poAch->_oCloudData = oRecord;
    // The flag goes with the record assigned above: together they stand in for a cloud answer
    // before ActiveParseData merges it.
    poAch->_bCloudData = true;
    poAch->ActiveParseData();
    // After the merge, a role owned in the cloud must be owned locally too, so the cloud count
    // can't exceed the local one.
    fuzz::Check(poAch->RetriveCloudRoleCount() <= poAch->RetriveLocalRoleCount(),
                "merged roles are owned");
    std::vector<ShowNewRoleData> vecNew;
    poAch->GetNewOwnRole(vecNew);
    MyRoleAchDataMgr::Release();
    fuzz::EndInput();
    return 0;
}
