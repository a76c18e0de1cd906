/*
 * Runs the engine on small role and achievement tables and decodes save files without the
 * container's own reader. SetUp writes the tables into a resource root inside the data directory
 * before a test creates a manager. A test can then replace a table or a save, call ReleaseManagers
 * and fetch the managers again to play a restart. Listeners added by Listen write into the
 * fixture, so TearDown takes them off before the engine goes.
 */
#include "tests/Data/ProgressFixture.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "Classes/Data/MyPlayerDataMgr.h"
#include "Classes/Data/MyRoleAchDataMgr.h"
#include "Classes/Data/MyRoleDataMgr.h"
#include "Classes/Data/SaveDataMgr.h"
#include "Classes/Frame/MyEventHelper.h"
#include "engine/events/EventCustom.h"
#include "engine/io/FileUtils.h"

namespace {

std::string RoleRow(int iID, int iTheme) {
    return "{\"INDEX\":" + std::to_string(iID) + ",\"Theme_Type\":" + std::to_string(iTheme) +
           ",\"Role_Name\":\"r\",\"Role_Name_CN\":\"r\",\"Role_path\":\"r.csb\",\"Role_Ex\":\"\","
           "\"Role_Ex_CN\":\"\",\"Role_Get\":\"\",\"Role_Get_CN\":\"\",\"Partner_Mask\":1}";
}

// Rows: a sum and a max row of the rescue type, a floor row, a reward-less share row, a row
// of an unknown condition, and a second sum row of the rescue type.
const char* const ACHIEVEMENT_TABLE = R"([
 {"ACH_INDEX":0,"ACH_TYPE":0,"ACH_COND_TYPE":0,"ACH_DISPLAY_TYPE":0,"ACH_DESC":"a","ACH_DESC_CN":"a","ACH_REWARD":10,"ACH_TIMES":100},
 {"ACH_INDEX":1,"ACH_TYPE":0,"ACH_COND_TYPE":1,"ACH_DISPLAY_TYPE":0,"ACH_DESC":"b","ACH_DESC_CN":"b","ACH_REWARD":11,"ACH_TIMES":50},
 {"ACH_INDEX":2,"ACH_TYPE":8,"ACH_COND_TYPE":1,"ACH_DISPLAY_TYPE":1,"ACH_DESC":"c","ACH_DESC_CN":"c","ACH_REWARD":12,"ACH_TIMES":100},
 {"ACH_INDEX":3,"ACH_TYPE":17,"ACH_COND_TYPE":0,"ACH_DISPLAY_TYPE":2,"ACH_DESC":"d","ACH_DESC_CN":"d","ACH_REWARD":0,"ACH_TIMES":1},
 {"ACH_INDEX":4,"ACH_TYPE":6,"ACH_COND_TYPE":5,"ACH_DISPLAY_TYPE":3,"ACH_DESC":"e","ACH_DESC_CN":"e","ACH_REWARD":13,"ACH_TIMES":3},
 {"ACH_INDEX":7,"ACH_TYPE":0,"ACH_COND_TYPE":0,"ACH_DISPLAY_TYPE":0,"ACH_DESC":"f","ACH_DESC_CN":"f","ACH_REWARD":14,"ACH_TIMES":1000}
])";

}  // namespace

void ProgressFixture::SetUp() {
    EngineFixture::SetUp();
    _szResourceDir = dataDir() + "/resources";
    std::filesystem::create_directories(_szResourceDir + "/Data");
    std::string szRoles = "[";
    const int aiRoles[][2] = {{1, 1}, {2, 1}, {3, 2}, {10, 1}, {11, 1}, {12, 4}, {13, 8}, {14, 1}};
    for (const auto& roRole : aiRoles) {
        // szRoles starts as a single bracket, so a length above 1 means a row is already there and
        // a comma is due.
        if (szRoles.size() > 1)
            szRoles += ",";
        szRoles += RoleRow(roRole[0], roRole[1]);
    }
    WriteResource("Data/Role.json", szRoles + "]");
    WriteResource("Data/Achievement.json", ACHIEVEMENT_TABLE);
    engine::FileUtils::getInstance().setResourceRoot(_szResourceDir);
    srand48(7);
}

void ProgressFixture::TearDown() {
    ReleaseManagers();
    for (engine::EventListenerCustom*& rpoListener : _vecListeners) {
        UnregistCustomEvent(rpoListener);
    }
    EngineFixture::TearDown();
}

void ProgressFixture::ReleaseManagers() {
    MyPlayerDataMgr::Release();
    MyRoleAchDataMgr::Release();
    MyRoleDataMgr::Release();
}

void ProgressFixture::WriteResource(const std::string& szPath, const std::string& szText) const {
    // The stream is a temporary that closes at the end of this statement, so the text is written
    // out before the cached entries are dropped.
    std::ofstream(_szResourceDir + "/" + szPath, std::ios::trunc) << szText;
    engine::FileUtils::getInstance().purgeCachedEntries();
}

std::vector<unsigned char> ProgressFixture::ReadSave(const char* szName) const {
    // A file that cannot be opened yields no bytes, so the result is empty.
    std::ifstream oIn(SavePath(szName), std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(oIn), {});
}

void ProgressFixture::WriteSave(const char* szName,
                                const std::vector<unsigned char>& roBytes) const {
    std::ofstream oOut(SavePath(szName), std::ios::binary | std::ios::trunc);
    oOut.write(reinterpret_cast<const char*>(roBytes.data()), roBytes.size());
}

std::vector<SavedBlock> ProgressFixture::ReadSaveBlocks(const char* szName) const {
    std::vector<unsigned char> vecFile = ReadSave(szName);
    // Builds the number from its lowest byte up, whatever the byte order of the machine: D2 04 00
    // 00 gives 0x04D2 = 1234.
    auto fnInt = [](const unsigned char* pucBytes) {
        std::uint32_t uValue = 0;
        for (int i = 0; i < 4; ++i)
            uValue |= static_cast<std::uint32_t>(pucBytes[i]) << (8 * i);
        return static_cast<int>(uValue);
    };
    std::vector<SavedBlock> vecBlocks;
    // Without a whole 12-byte header there is no payload, and begin() + 12 below would run past
    // the end.
    if (vecFile.size() < 12)
        return vecBlocks;
    std::vector<unsigned char> vecPayload(vecFile.begin() + 12, vecFile.end());
    // The mask depends on the position within the payload, so block heads and block data are
    // unmasked in one pass.
    for (std::size_t i = 0; i < vecPayload.size(); ++i)
        vecPayload[i] ^= SaveDataMgr::MaskByte(static_cast<int>(i));
    std::size_t uOffset = 0;
    // Each block is an order, a size and that many bytes. Blocks of 4 and 17 bytes have their
    // heads at 0 and 12 and their data at 8 and 20, and the payload ends at 37.
    while (uOffset + 8 <= vecPayload.size()) {
        int iOrder = fnInt(&vecPayload[uOffset]);
        int iSize = fnInt(&vecPayload[uOffset + 4]);
        uOffset += 8;
        // A negative size is caught first, because it would wrap in the unsigned sum and could
        // pass the second test. A bad size ends the walk, and the blocks found so far are still
        // returned.
        if (iSize < 0 || uOffset + iSize > vecPayload.size())
            break;
        vecBlocks.push_back(
            SavedBlock{iOrder, iSize,
                       std::vector<unsigned char>(vecPayload.begin() + uOffset,
                                                  vecPayload.begin() + uOffset + iSize)});
        uOffset += iSize;
    }
    return vecBlocks;
}

void ProgressFixture::Listen(const std::vector<std::string>& roNames) {
    for (const std::string& szName : roNames) {
        engine::EventListenerCustom* poListener = nullptr;
        // The name is captured by copy because the listener outlives this loop. Both lists grow
        // together, so equal positions belong to one event. Only the payload's address is kept, so
        // a test may read through it only while the sender's data is alive.
        RegistCustomEvent(poListener, szName, 100, [this, szName](engine::EventCustom* poEvent) {
            _vecEvents.push_back(szName);
            _vecPayloads.push_back(poEvent->getUserData());
        });
        _vecListeners.push_back(poListener);
    }
}
