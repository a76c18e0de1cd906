#pragma once

#include <cstddef>
#include <string>

namespace engine {

// Replaces the file at `path` so that a crash at any moment leaves either the old or the new
// content: writes a temporary file in the same directory, flushes it to the disk, then renames
// it over the old one. Returns false (and leaves the old file) on any failure.
//
// With a `previousPath`, the file being replaced is first renamed there (replacing what was
// there), so that the generation before the new one survives too; a crash between the two
// renames leaves no file at `path` but the old content at `previousPath`. Every system call
// goes through FileOps, so that tests can fail or cut any of them.
bool writeFileAtomically(const std::string& path, const void* data, std::size_t size,
                         const std::string& previousPath = std::string());

// The points between the system calls of a replacement, in the order they are passed.
enum class AtomicWriteStep {
    TemporaryCreated,  // the temporary file exists and is empty
    HalfWritten,       // the first half of the data is in the temporary file
    Written,           // all data written, not yet synced
    Synced,            // the temporary file is on the disk
    Closed,            // the temporary file is closed
    PreviousKept,      // the old file has moved to the previous path (only with one)
    Renamed,           // the new content has replaced the old file
    DirectorySynced,   // the rename is on the disk
};
using AtomicWriteStepHook = void (*)(AtomicWriteStep step);

// For crash tests: `hook` is called at every step of every later replacement (a test stops
// the process there). Null removes it.
void setAtomicWriteStepHook(AtomicWriteStepHook hook);

}  // namespace engine
