#pragma once

#include <string>
#include <vector>

#include "engine/events/EventListenerCustom.h"
#include "tests/support/EngineFixture.h"

// One block of a save file as it is stored, unmasked.
struct SavedBlock {
    int iOrder;
    int iSize;
    std::vector<unsigned char> vecBytes;
};

// An engine with small role and achievement tables of its own, the progress managers released
// after each test, and helpers to restart them and to record events.
class ProgressFixture : public EngineFixture {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Replaces a content file of the test's own resource root ("Data/Achievement.json").
    void WriteResource(const std::string& szPath, const std::string& szText) const;
    std::string SavePath(const char* szName) const { return dataDir() + "/" + szName; }
    std::vector<unsigned char> ReadSave(const char* szName) const;
    void WriteSave(const char* szName, const std::vector<unsigned char>& roBytes) const;
    // The blocks of a save file in file order, decoded here rather than by the container.
    std::vector<SavedBlock> ReadSaveBlocks(const char* szName) const;
    // Releases every manager the tests create; the next GetInstance is a new start.
    static void ReleaseManagers();

    // Records the names of the listed events in arrival order (with their payloads).
    void Listen(const std::vector<std::string>& roNames);
    std::vector<std::string> _vecEvents;
    std::vector<void*> _vecPayloads;

  private:
    std::string _szResourceDir;
    std::vector<engine::EventListenerCustom*> _vecListeners;
};
