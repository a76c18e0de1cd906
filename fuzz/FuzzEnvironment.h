#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// What every save-file fuzzer shares: a private writable directory and resource root, and a way
// to turn fuzzer input into a save file.
namespace fuzz {

// Creates the directories (once per process) and points the engine's file utilities at them.
void SetUpEnvironment();
const std::string& WritableDir();
void WriteResource(const std::string& szPath, const std::string& szText);
// Copies a file of the shipped content (Resources/) into the private resource root; false when
// it cannot.
bool CopyRealResource(const std::string& szPath);

// Removes every file of the writable directory (saves, previous copies, files kept aside).
void ClearWritableDir();

// Empties the writable directory, then writes the input as the save file. The first input byte
// chooses repairs so that the fuzzer also reaches the code behind the checks: bit 0 recomputes the
// checksum, bit 1 sets the declared length to what follows the header. Returns false for an empty
// input.
bool WriteSaveFromInput(const char* szName, const std::uint8_t* pucData, std::size_t uSize);

// Ends one input as a frame would: drops the director with its listeners and drains the
// autorelease pool, so that nothing piles up from one input to the next.
void EndInput();

// Aborts (a fuzzer finding) with the message when bCondition is false.
void Check(bool bCondition, const char* szWhat);

}  // namespace fuzz
