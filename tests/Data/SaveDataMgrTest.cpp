/*
 * Pins down the save container's file format and its behaviour on damage, failed writes and
 * crashes. A test registers memory blocks by order; WriteToFile lays them out behind a 12-byte
 * header of version, payload length and checksum, and ReadFromFile verifies the checksum before it
 * copies blocks back. The container keeps addresses, so the blocks must still be alive when it
 * reads or writes. A damaged save is replaced by the previous copy beside it if there is one, so
 * the tests that expect a refused read write the file just once beforehand.
 */
#include "Classes/Data/SaveDataMgr.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include <gtest/gtest.h>

#include "engine/io/FileUtils.h"
#include "tests/Data/CrashAtStep.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/LogCapture.h"

namespace {

using Bytes = std::vector<unsigned char>;

const char* const OVERRIDE_MESSAGE = "[Error] User override save data!";
const char* const SIZE_MESSAGE = "[Error] Save data size not confirm!";

// Fields are stored lowest byte first: D2 04 00 00 reads as 1234. The caller makes sure that four
// bytes exist from uOffset on.
int ReadInt(const Bytes& roBytes, std::size_t uOffset) {
    std::uint32_t uValue = 0;
    for (int i = 0; i < 4; ++i)
        uValue |= std::uint32_t(roBytes[uOffset + i]) << (8 * i);
    return static_cast<int>(uValue);
}

// Going through unsigned keeps the bits of negative values: -40 is stored as D8 FF FF FF. The four
// bytes must already exist, as nothing is appended.
void WriteInt(Bytes& roBytes, std::size_t uOffset, int iValue) {
    std::uint32_t uValue = static_cast<std::uint32_t>(iValue);
    unsigned char aucBytes[4];
    for (int i = 0; i < 4; ++i)
        aucBytes[i] = static_cast<unsigned char>(uValue >> (8 * i));
    std::copy(aucBytes, aucBytes + 4, roBytes.begin() + uOffset);
}

// Recomputes the stored checksum after a test edited the payload on purpose.
void FixChecksum(Bytes& roFile) {
    // The sum runs over the masked bytes as they are stored and keeps the low 8 bits. Call this
    // last, after every edit and resize of the payload.
    unsigned int uSum = 0;
    for (std::size_t i = 12; i < roFile.size(); ++i)
        uSum = (uSum + roFile[i]) & 0xFF;
    WriteInt(roFile, 8, static_cast<int>(uSum));
}

// Two blocks of 4 and 17 bytes under orders 0 and 6, with a container of the test file.
struct TwoBlocks {
    int iValue = 0;
    char acText[17] = {};

    // Order 6 is registered before order 0, so each use also relies on the container sorting by
    // order. Values may be set after Bind, since the container reads them through their addresses
    // when it writes.
    void Bind(SaveDataMgr& roSave) {
        roSave.Init("Test.bin");
        roSave.ResgisterSaveData(6, acText, sizeof(acText));
        roSave.ResgisterSaveData(0, &iValue, sizeof(iValue));
    }
};

class SaveDataMgrTest : public EngineFixture {
  protected:
    std::string PathOf(const char* szName) const { return dataDir() + "/" + szName; }

    Bytes ReadFile(const char* szName = "Test.bin") const {
        std::ifstream oIn(PathOf(szName), std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(oIn), {});
    }
    void WriteFile(const Bytes& roBytes, const char* szName = "Test.bin") const {
        std::ofstream oOut(PathOf(szName), std::ios::binary | std::ios::trunc);
        oOut.write(reinterpret_cast<const char*>(roBytes.data()), roBytes.size());
    }

    // Writes a valid file holding 1234 and "sixteen chars ok".
    Bytes WriteSample() {
        SaveDataMgr oSave;
        TwoBlocks oData;
        oData.Bind(oSave);
        oData.iValue = 1234;
        std::strcpy(oData.acText, "sixteen chars ok");
        EXPECT_EQ(oSave.WriteToFile(), 1);
        return ReadFile();
    }

    // Reads the test file into fresh blocks that start as 77 and "untouched".
    int ReadBack(TwoBlocks& roData, int& riVersionFlag, SaveDataMgr* poSave = nullptr) {
        // A test passes its own container when it wants to look at it afterwards. It must be a
        // fresh one, because Init and registration keep their first values.
        SaveDataMgr oLocal;
        SaveDataMgr& roSave = poSave ? *poSave : oLocal;
        roData.iValue = 77;
        std::strcpy(roData.acText, "untouched");
        roData.Bind(roSave);
        return roSave.ReadFromFile(riVersionFlag);
    }
};

TEST_F(SaveDataMgrTest, WritesTheDocumentedLayoutAndReadsItBack) {
    Bytes oFile = WriteSample();
    // Each block adds an 8-byte head of order and size to its data: 12 + (8 + 4) + (8 + 17) = 49
    // bytes, of which 37 are payload.
    ASSERT_EQ(oFile.size(), 12u + 8 + 4 + 8 + 17);
    EXPECT_EQ(ReadInt(oFile, 0), 6);
    EXPECT_EQ(ReadInt(oFile, 4), 37);
    unsigned int uSum = 0;
    for (std::size_t i = 12; i < oFile.size(); ++i)
        uSum = (uSum + oFile[i]) & 0xFF;
    EXPECT_EQ(ReadInt(oFile, 8), static_cast<int>(uSum));

    Bytes oPlain(oFile.begin() + 12, oFile.end());
    for (std::size_t i = 0; i < oPlain.size(); ++i)
        oPlain[i] ^= SaveDataMgr::MaskByte(int(i));
    // In the payload, block 0 has its head at 0 and its data at 8; block 6 has its head at 12 and
    // its data at 20. In the file the text therefore starts at 12 + 20 = 32.
    EXPECT_EQ(ReadInt(oPlain, 0), 0);
    EXPECT_EQ(ReadInt(oPlain, 4), 4);
    EXPECT_EQ(ReadInt(oPlain, 8), 1234);
    EXPECT_EQ(ReadInt(oPlain, 12), 6);
    EXPECT_EQ(ReadInt(oPlain, 16), 17);
    EXPECT_EQ(std::memcmp(&oPlain[20], "sixteen chars ok", 17), 0);
    // The mask really hides the bytes.
    EXPECT_NE(std::memcmp(&oFile[32], "sixteen chars ok", 16), 0);

    TwoBlocks oData;
    int iFlag = -1;
    EXPECT_EQ(ReadBack(oData, iFlag), 1);
    EXPECT_EQ(iFlag, 0);
    EXPECT_EQ(oData.iValue, 1234);
    EXPECT_STREQ(oData.acText, "sixteen chars ok");
}

TEST_F(SaveDataMgrTest, WritesBlocksInIncreasingOrderWhateverTheRegistration) {
    SaveDataMgr oSave;
    char acA = 'a', acB = 'b', acC = 'c';
    oSave.Init("Test.bin");
    oSave.ResgisterSaveData(5, &acA, 1);
    oSave.ResgisterSaveData(1, &acB, 1);
    oSave.ResgisterSaveData(0, &acC, 1);
    ASSERT_EQ(oSave.WriteToFile(), 1);
    Bytes oFile = ReadFile();
    // Each one-byte block takes 9 bytes, so in the file the heads lie at 12, 21 and 30 and the
    // data at 20, 29 and 38.
    ASSERT_EQ(oFile.size(), 12u + 3 * 9);
    for (std::size_t i = 12; i < oFile.size(); ++i)
        oFile[i] ^= SaveDataMgr::MaskByte(int(i - 12));
    EXPECT_EQ(ReadInt(oFile, 12), 0);
    EXPECT_EQ(oFile[20], 'c');
    EXPECT_EQ(ReadInt(oFile, 21), 1);
    EXPECT_EQ(oFile[29], 'b');
    EXPECT_EQ(ReadInt(oFile, 30), 5);
    EXPECT_EQ(oFile[38], 'a');
}

TEST_F(SaveDataMgrTest, RegistrationAndInitKeepTheFirstChoice) {
    LogCapture oLog;
    SaveDataMgr oSave;
    EXPECT_EQ(oSave._iVersion, 6);
    oSave.Init("First.bin");
    oSave.Init("Second.bin");
    EXPECT_STREQ(oSave._szFileName, "First.bin");

    int iOne = 1, iTwo = 2;
    oSave.ResgisterSaveData(3, &iOne, sizeof(iOne));
    oSave.ResgisterSaveData(3, &iTwo, sizeof(iTwo));
    EXPECT_EQ(oLog.count("[Error] Duplicate save data order!"), 1u);
    // One 4-byte block with its 8-byte head makes 12; the refused duplicate adds nothing.
    EXPECT_EQ(oSave._iTotalSize, 12);
    EXPECT_EQ(oSave._mapSaveData.at(3).pData, &iOne);

    std::string szLong(300, 'n');
    SaveDataMgr oLong;
    oLong.Init(szLong.c_str());
    // A name that is too long is cut, not refused: 300 characters become 259.
    EXPECT_EQ(std::strlen(oLong._szFileName), 259u);
}

TEST_F(SaveDataMgrTest, AnyFlippedPayloadByteIsRefusedAndLeavesMemoryUntouched) {
    const Bytes oGood = WriteSample();
    // Flipping this bit moves the byte sum by 16 up or down, which always shows in its low 8 bits.
    // The checksum is compared before anything is copied, so both blocks keep their start values.
    // WriteSample has written only once, so there is no previous copy to fall back on.
    for (std::size_t i = 12; i < oGood.size(); ++i) {
        Bytes oBad = oGood;
        oBad[i] ^= 0x10;
        WriteFile(oBad);
        LogCapture oLog;
        TwoBlocks oData;
        int iFlag = -1;
        EXPECT_EQ(ReadBack(oData, iFlag), 0) << "byte " << i;
        EXPECT_TRUE(oLog.contains(OVERRIDE_MESSAGE)) << "byte " << i;
        EXPECT_EQ(oData.iValue, 77);
        EXPECT_STREQ(oData.acText, "untouched");
    }
}

TEST_F(SaveDataMgrTest, AnOlderVersionReadsWithTheVersionFlag) {
    Bytes oFile = WriteSample();
    // The version lies outside the checksum, so this edit needs no FixChecksum.
    WriteInt(oFile, 0, 5);
    WriteFile(oFile);
    SaveDataMgr oSave;
    TwoBlocks oData;
    int iFlag = 0;
    EXPECT_EQ(ReadBack(oData, iFlag, &oSave), 1);
    EXPECT_EQ(iFlag, 1);
    // The container takes over the version found in the file, here 5 in place of its own 6.
    EXPECT_EQ(oSave._iVersion, 5);
    EXPECT_EQ(oData.iValue, 1234);
}

TEST_F(SaveDataMgrTest, ExtraTrailingBlocksAreIgnoredButAResizedBlockIsRefused) {
    {
        SaveDataMgr oSave;
        TwoBlocks oData;
        int iExtra = 99;
        oData.Bind(oSave);
        // The file gets blocks 0, 6 and 9, while the reader below registers only 0 and 6. The
        // surplus comes after its own blocks, so the read still succeeds.
        oSave.ResgisterSaveData(9, &iExtra, sizeof(iExtra));
        oData.iValue = 5;
        ASSERT_EQ(oSave.WriteToFile(), 1);
    }
    TwoBlocks oData;
    int iFlag = 0;
    EXPECT_EQ(ReadBack(oData, iFlag), 1);
    EXPECT_EQ(oData.iValue, 5);

    // The same file read by a container whose second block grew: the first block is already
    // loaded when the second is refused.
    LogCapture oLog;
    SaveDataMgr oSave;
    int iValue = 0;
    char acBigger[18] = {};
    oSave.Init("Test.bin");
    oSave.ResgisterSaveData(0, &iValue, sizeof(iValue));
    oSave.ResgisterSaveData(6, acBigger, sizeof(acBigger));
    // Block 6 has 17 stored bytes against 18 registered. Blocks are copied one after the other, so
    // a result of 0 does not promise untouched memory: block 0 already holds 5.
    EXPECT_EQ(oSave.ReadFromFile(iFlag), 0);
    EXPECT_TRUE(oLog.contains(SIZE_MESSAGE));
    EXPECT_EQ(iValue, 5);
}

// Damaged files of every shape: each is refused with its message (or, padded, read as is) and
// never crashes.
TEST_F(SaveDataMgrTest, DamagedFilesAreRefusedWithTheirMessage) {
    const Bytes oGood = WriteSample();
    struct Case {
        const char* szName;
        Bytes oFile;
        int iResult;
        // Null in a refused case means that either message will do.
        const char* szMessage;
    };
    std::vector<Case> vecCases;
    vecCases.push_back({"empty", {}, 0, SIZE_MESSAGE});
    vecCases.push_back({"header only", Bytes(oGood.begin(), oGood.begin() + 12), 0, nullptr});
    vecCases.push_back({"cut header", Bytes(oGood.begin(), oGood.begin() + 7), 0, nullptr});
    for (std::size_t uCut = 13; uCut < oGood.size(); uCut += 5) {
        vecCases.push_back({"truncated", Bytes(oGood.begin(), oGood.begin() + uCut), 0, nullptr});
    }
    Bytes oPadded = oGood;
    // The checksum covers just the 37 declared bytes, so what follows them is ignored.
    oPadded.insert(oPadded.end(), 50, 0xEE);
    vecCases.push_back({"padded after the payload", oPadded, 1, nullptr});

    // Declared lengths that lie, with checksums that agree with what is stored.
    Bytes oShortLength = oGood;
    // Length 20 covers the 12 bytes of block 0 and the 8-byte head of block 6, but none of that
    // block's data.
    WriteInt(oShortLength, 4, 20);
    oShortLength.resize(12 + 20);
    FixChecksum(oShortLength);
    vecCases.push_back({"length covers one block", oShortLength, 0, SIZE_MESSAGE});
    Bytes oHuge = oGood;
    WriteInt(oHuge, 4, 0x7FFFFFFF);
    vecCases.push_back({"huge length", oHuge, 0, nullptr});
    Bytes oNegative = oGood;
    WriteInt(oNegative, 4, -40);
    // An empty payload sums to 0, so the checksum agrees and the refusal has to come from the
    // sizes.
    WriteInt(oNegative, 8, 0);
    oNegative.resize(12);
    vecCases.push_back({"negative length", oNegative, 0, SIZE_MESSAGE});
    Bytes oWrongSize = oGood;
    // Block 0's size field, remasked as 5 with the payload checksum kept consistent.
    for (int i = 0; i < 4; ++i) {
        // The size field of block 0 is payload bytes 4 to 7, hence file bytes 16 to 19 and mask
        // positions 4 to 7. It now says 5 where 4 is registered.
        oWrongSize[16 + i] = (i == 0 ? 5 : 0) ^ SaveDataMgr::MaskByte(4 + i);
    }
    FixChecksum(oWrongSize);
    vecCases.push_back({"block size changed", oWrongSize, 0, SIZE_MESSAGE});

    for (const Case& roCase : vecCases) {
        WriteFile(roCase.oFile);
        LogCapture oLog;
        TwoBlocks oData;
        int iFlag = 0;
        int iResult = ReadBack(oData, iFlag);
        EXPECT_EQ(iResult, roCase.iResult) << roCase.szName;
        if (roCase.szMessage) {
            EXPECT_TRUE(oLog.contains(roCase.szMessage)) << roCase.szName;
        } else if (roCase.iResult == 0) {
            EXPECT_TRUE(oLog.contains(OVERRIDE_MESSAGE) || oLog.contains(SIZE_MESSAGE))
                << roCase.szName;
        }
        if (iResult == 1) {
            EXPECT_EQ(oData.iValue, 1234) << roCase.szName;
        } else if (roCase.szMessage != SIZE_MESSAGE) {
            // Cases that name the size message are left out, because a size mismatch can be
            // noticed after earlier blocks have been copied.
            EXPECT_EQ(oData.iValue, 77) << roCase.szName;
        }
    }
}

// Every way the checks can tell a file is damaged; the next read loads the generation the last
// write replaced, and the damaged file is kept aside as it was.
TEST_F(SaveDataMgrTest, EveryDetectableDamageLoadsThePreviousGeneration) {
    const Bytes oOlder = WriteSample();
    SaveDataMgr oWriter;
    TwoBlocks oNewer;
    oNewer.Bind(oWriter);
    oNewer.iValue = 5678;
    // This write turns the sample into Test.bin.prev and leaves 5678 with an empty text in
    // Test.bin, so the values read later show which file they came from.
    ASSERT_EQ(oWriter.WriteToFile(), 1);
    const Bytes oGood = ReadFile();
    ASSERT_EQ(ReadFile("Test.bin.prev"), oOlder);

    struct Case {
        std::string szName;
        Bytes oFile;
        std::size_t uSparseSize;
    };
    std::vector<Case> vecCases;
    // Starting at byte 8 flips the checksum field too: a stored sum that disagrees with an intact
    // payload also counts as damage.
    for (std::size_t i = 8; i < oGood.size(); ++i) {
        Bytes oFlipped = oGood;
        oFlipped[i] ^= 0x04;
        vecCases.push_back({"byte " + std::to_string(i) + " flipped", oFlipped, 0});
    }
    for (std::size_t uCut = 0; uCut < oGood.size(); ++uCut)
        vecCases.push_back(
            {"cut at " + std::to_string(uCut), Bytes(oGood.begin(), oGood.begin() + uCut), 0});
    Bytes oResized = oGood;
    for (int i = 0; i < 4; ++i)
        oResized[16 + i] = (i == 0 ? 3 : 0) ^ SaveDataMgr::MaskByte(4 + i);
    FixChecksum(oResized);
    vecCases.push_back({"block size changed", oResized, 0});
    Bytes oShort = oGood;
    // Length 12 ends right after block 0, so block 6 is missing as a whole while the checksum
    // matches.
    WriteInt(oShort, 4, 12);
    oShort.resize(12 + 12);
    FixChecksum(oShort);
    vecCases.push_back({"length covers part of a block", oShort, 0});
    // Far larger than any save, mostly a hole: refused without being read.
    Bytes oHuge = oGood;
    // 0x7FFFFFF0 + 12 is 2147483644, which fits in the 2147483648 bytes the file is grown to. The
    // length is thus plausible, and the limit on the file size has to refuse it.
    WriteInt(oHuge, 4, 0x7FFFFFF0);
    vecCases.push_back({"two gigabytes", oHuge, std::size_t(1) << 31});

    for (const Case& roCase : vecCases) {
        // Both files are put back for each case, since the read in the round before moved Test.bin
        // away.
        WriteFile(oOlder, "Test.bin.prev");
        WriteFile(roCase.oFile);
        if (roCase.uSparseSize)
            std::filesystem::resize_file(PathOf("Test.bin"), roCase.uSparseSize);
        LogCapture oLog;
        TwoBlocks oData;
        int iFlag = -1;
        ASSERT_EQ(ReadBack(oData, iFlag), 1) << roCase.szName;
        EXPECT_EQ(oData.iValue, 1234) << roCase.szName;
        EXPECT_STREQ(oData.acText, "sixteen chars ok") << roCase.szName;
        EXPECT_TRUE(oLog.contains("Test.bin failed its checks, loaded its previous copy"))
            << roCase.szName;
        if (roCase.uSparseSize) {
            EXPECT_TRUE(oLog.contains("larger than any save")) << roCase.szName;
        }

        // The damaged file now lies under a dated name beside the save.
        std::vector<std::string> vecKept;
        for (const auto& oEntry : std::filesystem::directory_iterator(dataDir())) {
            std::string szName = oEntry.path().filename().string();
            if (szName.rfind("Test.bin.damaged-", 0) == 0)
                vecKept.push_back(szName);
        }
        // The kept file is removed at the end of each round, so one match means that this read
        // kept exactly one.
        ASSERT_EQ(vecKept.size(), 1u) << roCase.szName;
        EXPECT_FALSE(std::filesystem::exists(PathOf("Test.bin"))) << roCase.szName;
        if (!roCase.uSparseSize) {
            EXPECT_EQ(ReadFile(vecKept[0].c_str()), roCase.oFile) << roCase.szName;
        }
        std::filesystem::remove(PathOf(vecKept[0].c_str()));
    }
}

// Which generation a write keeps: a good file it replaces becomes the previous copy; with no
// file in place the previous copy stays; a damaged file is moved aside, never overwritten.
TEST_F(SaveDataMgrTest, AWriteKeepsTheFileItReplacesWhenThatFileIsGood) {
    auto fnWrite = [](int iValue) {
        SaveDataMgr oSave;
        TwoBlocks oData;
        oData.Bind(oSave);
        oData.iValue = iValue;
        EXPECT_EQ(oSave.WriteToFile(), 1);
    };
    fnWrite(1);
    EXPECT_FALSE(std::filesystem::exists(PathOf("Test.bin.prev")));
    const Bytes oFirst = ReadFile();
    fnWrite(2);
    const Bytes oSecond = ReadFile();
    EXPECT_EQ(ReadFile("Test.bin.prev"), oFirst);
    fnWrite(3);
    EXPECT_EQ(ReadFile("Test.bin.prev"), oSecond);

    std::filesystem::remove(PathOf("Test.bin"));
    fnWrite(4);
    EXPECT_EQ(ReadFile("Test.bin.prev"), oSecond);

    Bytes oDamaged = ReadFile();
    // Byte 20 is the first data byte of block 0 in the file that holds 4. That file now fails its
    // checksum, so the next write moves it aside and the previous copy stays the one from write 2.
    oDamaged[20] ^= 1;
    WriteFile(oDamaged);
    LogCapture oLog;
    fnWrite(5);
    EXPECT_EQ(ReadFile("Test.bin.prev"), oSecond);
    EXPECT_TRUE(oLog.contains("failed its checks, kept as"));
    TwoBlocks oData;
    int iFlag = 0;
    ASSERT_EQ(ReadBack(oData, iFlag), 1);
    EXPECT_EQ(oData.iValue, 5);
}

TEST_F(SaveDataMgrTest, AMissingFileFailsQuietly) {
    LogCapture oLog;
    TwoBlocks oData;
    int iFlag = 3;
    EXPECT_EQ(ReadBack(oData, iFlag), 0);
    // The flag is reset even when there is nothing to read. No file and no previous copy is what a
    // first start looks like, so nothing is logged.
    EXPECT_EQ(iFlag, 0);
    EXPECT_EQ(oData.iValue, 77);
    EXPECT_TRUE(oLog.lines().empty());
}

TEST_F(SaveDataMgrTest, NeverWritesOutsideTheWritableDirectory) {
    // A path through the parent, an absolute path, the parent itself and an empty name: Init turns
    // each down, and WriteToFile then returns 0.
    for (const char* szName : {"../Escape.bin", "/tmp/Escape.bin", "..", ""}) {
        SaveDataMgr oSave;
        int iValue = 1;
        oSave.Init(szName);
        oSave.ResgisterSaveData(0, &iValue, sizeof(iValue));
        EXPECT_FALSE(oSave._bInit) << szName;
        EXPECT_EQ(oSave.WriteToFile(), 0) << szName;
    }
    EXPECT_FALSE(std::ifstream(dataDir() + "/../Escape.bin").good());
}

TEST_F(SaveDataMgrTest, AFailedWriteReportsZeroAndKeepsTheOldFile) {
    const Bytes oGood = WriteSample();
    // A directory in the file's place cannot be replaced by a file.
    SaveDataMgr oSave;
    int iValue = 1;
    oSave.Init("Blocked.bin");
    oSave.ResgisterSaveData(0, &iValue, sizeof(iValue));
    ASSERT_TRUE(engine::FileUtils::createDirectories(PathOf("Blocked.bin")));
    EXPECT_EQ(oSave.WriteToFile(), 0);

    // The writable path now names a regular file, so nothing can be created below it. The save
    // from the start of the test must come through unchanged.
    engine::FileUtils::getInstance().setWritablePath(PathOf("Test.bin"));
    TwoBlocks oData;
    SaveDataMgr oElsewhere;
    oData.Bind(oElsewhere);
    EXPECT_EQ(oElsewhere.WriteToFile(), 0);
    EXPECT_EQ(ReadFile(), oGood);
}

// Crash safety: a child process is killed at every step of a write; the next start must read
// the previous save or the new one, never nothing.
TEST_F(SaveDataMgrTest, AWriteKilledAtAnyStepLeavesTheOldOrTheNewSave) {
    for (const AtomicWriteStepCase& roStep : AllAtomicWriteSteps()) {
        // Puts 1234 back for every step, since the round before left 42 in the save.
        WriteSample();
        RunKilledAtStep(roStep.eStep, [] {
            SaveDataMgr oSave;
            TwoBlocks oData;
            oData.Bind(oSave);
            oData.iValue = 5678;
            std::strcpy(oData.acText, "the newer save");
            oSave.WriteToFile();
        });

        TwoBlocks oData;
        int iFlag = 0;
        ASSERT_EQ(ReadBack(oData, iFlag), 1) << int(roStep.eStep);
        // The step says which save must be found: 5678 once the new file is in place, 1234 before
        // that.
        EXPECT_EQ(oData.iValue, roStep.bNewInPlace ? 5678 : 1234) << int(roStep.eStep);
        EXPECT_STREQ(oData.acText, roStep.bNewInPlace ? "the newer save" : "sixteen chars ok");

        // The next write after the crash goes through despite the left-over temporary file.
        SaveDataMgr oSave;
        oData.Bind(oSave);
        oData.iValue = 42;
        ASSERT_EQ(oSave.WriteToFile(), 1);
        // ReadBack first sets the value to 77, so 42 can only come from the file.
        EXPECT_EQ(ReadBack(oData, iFlag), 1);
        EXPECT_EQ(oData.iValue, 42);
    }
}

}  // namespace
