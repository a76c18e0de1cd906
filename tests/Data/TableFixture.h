#pragma once

#include <string>

#include "Classes/Frame/MyGameDefine.h"
#include "tests/support/EngineFixture.h"

// An engine with a private resource root whose tables each test writes itself; every table
// manager is released after the test.
class TableFixture : public EngineFixture {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Writes a file under the private resource root, creating its folders.
    void WriteFile(const std::string& szRelativePath, const std::string& szText);
    void WriteTable(const std::string& szName, const std::string& szJson) {
        WriteFile("Data/" + szName, szJson);
    }
    const std::string& Root() const { return _szRoot; }

    // What the game's own senders dispatch.
    void SendGameState(GameState eState);
    void SendTheme(int eThemeType);

  private:
    std::string _szRoot;
};
