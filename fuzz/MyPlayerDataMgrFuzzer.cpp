// The player data's start on any "Pdf.bin": never a crash, safe values, and a file that the
// next start reads.
#include <cstring>

#include "Classes/Data/MyPlayerDataMgr.h"
#include "fuzz/FuzzEnvironment.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pucData, std::size_t uSize) {
    fuzz::SetUpEnvironment();
    if (!fuzz::WriteSaveFromInput("Pdf.bin", pucData, uSize))
        return 0;

    MyPlayerDataMgr* poData = MyPlayerDataMgr::GetInstance();
    // The length must stay below the field size, because a text filling the whole field would
    // leave no room for its terminator.
    fuzz::Check(std::strlen(poData->_szName) < sizeof(poData->_szName), "name terminated");
    fuzz::Check(std::strlen(poData->_szChartsID) < sizeof(poData->_szChartsID), "chart id");
    fuzz::Check(std::strlen(poData->_szCloudID) < sizeof(poData->_szCloudID), "cloud id");
    fuzz::Check(std::strlen(poData->_szFBID) < sizeof(poData->_szFBID), "facebook id");
    fuzz::Check(poData->_iCoin >= 0 && poData->_iDiamond >= 0, "coins and diamonds");
    // Loading a bool whose stored byte is neither 0 nor 1 is undefined behaviour, which a
    // sanitizer build can report at this read.
    bool bNoAd = poData->_bNoAd;
    (void)bNoAd;

    ParsePlayerData oRecord;
    poData->RetriveL2PParsePlayerData(&oRecord);
    // Changes values through the setters, so that the next check shows they keep the check copies
    // in step.
    poData->AddCoin(-1);
    poData->SetNowLevel(poData->_iNowLevel + 1);
    fuzz::Check(poData->IsRunDataIntact(), "check copies agree");
    poData->SaveData();
    // Drops the instance so that the next GetInstance starts again from the file just saved.
    MyPlayerDataMgr::Release();

    poData = MyPlayerDataMgr::GetInstance();
    fuzz::Check(!poData->_bNewPlayer, "the saved file reads at the next start");
    MyPlayerDataMgr::Release();
    fuzz::EndInput();
    return 0;
}
