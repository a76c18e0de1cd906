#pragma once

#include "engine/io/FileOps.h"

// The crash-safe writer's calls for a copy of the game that looks ahead: every write is taken
// and thrown away, every rename and removal reports success and changes nothing, so that a
// save the copy makes (a treasure's role, a choice of leader) never reaches the player's files.
// Only the calls of a write are replaced; reading files is untouched.
class DiscardingFileOps : public engine::FileOps {
  public:
    int open(const char* path, int flags, mode_t mode) override;
    ssize_t write(int fd, const void* data, std::size_t size) override;
    int fsync(int fd) override;
    int close(int fd) override;
    int rename(const char* from, const char* to) override;
    int unlink(const char* path) override;
};
