/*
 * Gives each test its own resource folder under the engine's data directory, and releases the
 * managers before the engine goes down, so that the next test loads its tables afresh.
 */
#include "tests/Data/TableFixture.h"

#include <filesystem>
#include <fstream>

#include "Classes/Data/MyTableMgrs.h"
#include "Classes/Frame/MyEventHelper.h"
#include "Classes/Frame/MyGameStateMgr.h"
#include "engine/io/FileUtils.h"

void TableFixture::SetUp() {
    EngineFixture::SetUp();
    _szRoot = dataDir() + "/res/";
    std::filesystem::create_directories(_szRoot + "Data");
    engine::FileUtils::getInstance().setResourceRoot(_szRoot);
}

void TableFixture::TearDown() {
    ReleaseTableMgrs();
    MyGameStateMgr::Release();
    EngineFixture::TearDown();
}

void TableFixture::WriteFile(const std::string& szRelativePath, const std::string& szText) {
    std::filesystem::path oPath(_szRoot + szRelativePath);
    std::filesystem::create_directories(oPath.parent_path());
    std::ofstream(oPath, std::ios::binary) << szText;
    // Without this, a lookup cached earlier in the test could hide the new file.
    engine::FileUtils::getInstance().purgeCachedEntries();
}

void TableFixture::SendGameState(GameState eState) {
    MyGameStateMgr* poState = MyGameStateMgr::GetInstance();
    poState->_eGameState = eState;
    SendCustomEvent(EVENT_GAME_STATE_CHANGE, poState);
}

void TableFixture::SendTheme(int eThemeType) {
    // Listeners get the address of a parameter, valid only during this call.
    SendCustomEvent(EVENT_THEME_CHANGE, &eThemeType);
}
