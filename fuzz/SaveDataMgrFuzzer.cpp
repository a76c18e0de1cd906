// The save container's reader on any file: never a crash, and whatever it accepts it writes
// back so that a second read gives the same blocks.
#include <cstring>

#include "Classes/Data/SaveDataMgr.h"
#include "fuzz/FuzzEnvironment.h"

namespace {

// Stands in for a game's save data, with blocks of 4, 17, 1 and 200 bytes so that sizes and
// alignments differ.
struct Blocks {
    int iValue;
    char acText[17];
    unsigned char ucFlag;
    unsigned char aucTable[200];

    // Registers the addresses of this object's own fields, so it must stay in place while the
    // manager reads or writes. Block ids are deliberately neither contiguous nor in ascending
    // order.
    void Bind(SaveDataMgr& roSave) {
        roSave.Init("Fuzz.bin");
        roSave.ResgisterSaveData(0, &iValue, sizeof(iValue));
        roSave.ResgisterSaveData(6, acText, sizeof(acText));
        roSave.ResgisterSaveData(8, &ucFlag, sizeof(ucFlag));
        roSave.ResgisterSaveData(2, aucTable, sizeof(aucTable));
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pucData, std::size_t uSize) {
    fuzz::SetUpEnvironment();
    if (!fuzz::WriteSaveFromInput("Fuzz.bin", pucData, uSize))
        return 0;

    SaveDataMgr oSave;
    Blocks oBlocks;
    // This copy is filled with 0x11 and the second with 0x22, so a block that the second read
    // leaves untouched shows up as a difference.
    std::memset(&oBlocks, 0x11, sizeof(oBlocks));
    oBlocks.Bind(oSave);
    // Starts outside the valid values, so the check below also proves that the read set the flag.
    int iVersionFlag = -1;
    int iResult = oSave.ReadFromFile(iVersionFlag);
    fuzz::Check(iResult == 0 || iResult == 1, "read result is 0 or 1");
    fuzz::Check(iVersionFlag == 0 || iVersionFlag == 1, "version flag is 0 or 1");
    if (!iResult)
        return 0;

    fuzz::Check(oSave.WriteToFile() == 1, "an accepted file can be written back");
    SaveDataMgr oAgain;
    Blocks oCopy;
    std::memset(&oCopy, 0x22, sizeof(oCopy));
    oCopy.Bind(oAgain);
    fuzz::Check(oAgain.ReadFromFile(iVersionFlag) == 1, "a written file reads");
    fuzz::Check(iVersionFlag == 0, "a written file has the current version");
    // Compares field by field, because the fields take 222 bytes and the struct is padded to 224;
    // the padding would still hold the two different fills.
    fuzz::Check(oBlocks.iValue == oCopy.iValue && oBlocks.ucFlag == oCopy.ucFlag &&
                    std::memcmp(oBlocks.acText, oCopy.acText, sizeof(oCopy.acText)) == 0 &&
                    std::memcmp(oBlocks.aucTable, oCopy.aucTable, sizeof(oCopy.aucTable)) == 0,
                "blocks survive a rewrite");
    return 0;
}
