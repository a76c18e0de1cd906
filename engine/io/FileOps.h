#pragma once

#include <sys/types.h>

#include <cstddef>

namespace engine {

// The system calls the crash-safe writer makes, behind one replaceable object, so that a test
// can fail or cut any of them (a full disk, an I/O error, a power loss at that call). The
// default passes every call to the system unchanged.
class FileOps {
  public:
    virtual ~FileOps() = default;

    virtual int open(const char* path, int flags, mode_t mode);
    virtual ssize_t write(int fd, const void* data, std::size_t size);
    virtual int fsync(int fd);
    virtual int close(int fd);
    virtual int rename(const char* from, const char* to);
    virtual int unlink(const char* path);

    // The calls in use: the system's unless a test installed its own.
    static FileOps& getInstance();
    // Null restores the system's calls. The caller keeps ownership.
    static void install(FileOps* ops);
};

}  // namespace engine
