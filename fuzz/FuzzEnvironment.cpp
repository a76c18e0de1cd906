/*
 * Backs the fuzz targets with two throw-away directories, one the engine reads resources from and
 * one it writes saves to. SetUpEnvironment has to run first, because the other file helpers build
 * their paths from the two directory strings it fills. Fuzzer bytes then reach the engine as an
 * ordinary file, through WriteResource or WriteSaveFromInput. EndInput clears engine state before
 * the next input runs in the same process.
 */
#include "fuzz/FuzzEnvironment.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

#include "engine/core/AutoreleasePool.h"
#include "engine/core/Log.h"
#include "engine/io/FileOps.h"
#include "engine/io/FileUtils.h"
#include "engine/scene/Director.h"

namespace fuzz {
namespace {

std::string s_szWritableDir;
std::string s_szResourceDir;

// mkdtemp replaces the six X characters in place, so it gets the string's own buffer and the
// string then holds the real path. An unset or empty TMPDIR falls back to /tmp.
std::string MakeTemporaryDirectory() {
    const char* szBase = std::getenv("TMPDIR");
    std::string szPattern =
        std::string(szBase && szBase[0] ? szBase : "/tmp") + "/cryptrail-fuzz-XXXXXX";
    if (!mkdtemp(&szPattern[0])) {
        std::perror("fuzz: mkdtemp");
        std::abort();
    }
    return szPattern;
}

// The scratch directories are thrown away: flushing them to the disk would only slow every
// input that saves. Every other call goes to the system.
class UnsyncedFileOps : public engine::FileOps {
  public:
    int fsync(int) override { return 0; }
};
UnsyncedFileOps s_oUnsynced;

// libFuzzer ends a run with exit(), so the directories go with the process.
void RemoveDirectories() {
    // The error_code overloads keep a failed removal from throwing while the process is exiting.
    std::error_code oError;
    std::filesystem::remove_all(s_szWritableDir, oError);
    std::filesystem::remove_all(s_szResourceDir, oError);
}

}  // namespace

void SetUpEnvironment() {
    // A filled path doubles as the "already set up" mark, so each target can call this for every
    // input.
    if (!s_szWritableDir.empty())
        return;
    // Log lines would drown the fuzzer's own output.
    engine::setLogSink([](std::string_view) {});
    s_szWritableDir = MakeTemporaryDirectory();
    s_szResourceDir = MakeTemporaryDirectory();
    // Exit handlers run in reverse order, so this one, registered after the two strings were
    // constructed, still finds them alive.
    std::atexit(RemoveDirectories);
    engine::FileOps::install(&s_oUnsynced);
    engine::FileUtils::createDirectories(s_szResourceDir + "/Data");
    engine::FileUtils& roFiles = engine::FileUtils::getInstance();
    roFiles.setResourceRoot(s_szResourceDir);
    roFiles.setWritablePath(s_szWritableDir);
}

const std::string& WritableDir() {
    return s_szWritableDir;
}

void WriteResource(const std::string& szPath, const std::string& szText) {
    std::filesystem::path oPath(s_szResourceDir + "/" + szPath);
    std::error_code oError;
    std::filesystem::create_directories(oPath.parent_path(), oError);
    std::ofstream(oPath, std::ios::binary | std::ios::trunc) << szText;
    // The stream above is a temporary and is closed by now. Inputs reuse the same names, so
    // entries cached for the previous file must not survive.
    engine::FileUtils::getInstance().purgeCachedEntries();
}

bool CopyRealResource(const std::string& szPath) {
    std::filesystem::path oTarget(s_szResourceDir + "/" + szPath);
    std::error_code oError;
    std::filesystem::create_directories(oTarget.parent_path(), oError);
    std::filesystem::copy_file(std::string(CRYPTRAIL_RESOURCE_DIR) + "/" + szPath, oTarget,
                               std::filesystem::copy_options::overwrite_existing, oError);
    engine::FileUtils::getInstance().purgeCachedEntries();
    // copy_file resets oError, so only the copy decides the result; a failed directory creation
    // shows up through it.
    return !oError;
}

void ClearWritableDir() {
    std::error_code oError;
    for (const auto& oEntry : std::filesystem::directory_iterator(s_szWritableDir, oError))
        std::filesystem::remove_all(oEntry.path(), oError);
}

bool WriteSaveFromInput(const char* szName, const std::uint8_t* pucData, std::size_t uSize) {
    // Every input starts from an empty directory: no previous copy, nothing kept aside.
    ClearWritableDir();
    if (uSize == 0)
        return false;
    std::uint8_t ucRepair = pucData[0];
    // Byte 0 only selects repairs and never reaches the file, so a one-byte input gives an empty
    // file.
    std::vector<std::uint8_t> vecFile(pucData + 1, pucData + uSize);
    if (vecFile.size() >= 12) {
        if (ucRepair & 2) {
            // The header is 12 bytes, with the length in bytes 4 to 7, low byte first. A 20-byte
            // file gets 08 00 00 00.
            std::uint32_t uLength = static_cast<std::uint32_t>(vecFile.size() - 12);
            for (int i = 0; i < 4; ++i)
                vecFile[4 + i] = static_cast<std::uint8_t>(uLength >> (8 * i));
        }
        if (ucRepair & 1) {
            std::uint32_t uSum = 0;
            // The sum covers only what follows the header and is kept to one byte: FF and 02 give
            // 01, and bytes 9 to 11 are always zero.
            for (std::size_t i = 12; i < vecFile.size(); ++i)
                uSum = (uSum + vecFile[i]) & 0xFF;
            for (int i = 0; i < 4; ++i)
                vecFile[8 + i] = static_cast<std::uint8_t>(uSum >> (8 * i));
        }
    }
    std::ofstream oOut(s_szWritableDir + "/" + szName, std::ios::binary | std::ios::trunc);
    oOut.write(reinterpret_cast<const char*>(vecFile.data()),
               static_cast<std::streamsize>(vecFile.size()));
    return static_cast<bool>(oOut);
}

void EndInput() {
    // The director goes first, so that anything its destruction autoreleases is still caught by
    // the drain.
    engine::Director::destroyInstance();
    engine::AutoreleasePool::getInstance().drain();
}

void Check(bool bCondition, const char* szWhat) {
    if (bCondition)
        return;
    std::fprintf(stderr, "fuzz: broken: %s\n", szWhat);
    // libFuzzer treats the abort as a crash and keeps the input that caused it.
    std::abort();
}

}  // namespace fuzz
