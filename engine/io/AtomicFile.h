#pragma once

#include <cstddef>
#include <string>

namespace engine {

// Replaces the file at `path` so that a crash at any moment leaves either the old or the new
// content: writes a temporary file in the same directory, flushes it to the disk, then renames
// it over the old one. Returns false (and leaves the old file) on any failure.
bool writeFileAtomically(const std::string& path, const void* data, std::size_t size);

}  // namespace engine
