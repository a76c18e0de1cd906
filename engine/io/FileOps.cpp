/*
 * Forwards each call to the matching system or library function, and decides which object callers
 * get: the installed one or the built-in default.
 */
#include "engine/io/FileOps.h"

#include <cstdio>

#include <fcntl.h>
#include <unistd.h>

namespace engine {
namespace {

FileOps systemOps;
FileOps* installedOps = nullptr;

}  // namespace

int FileOps::open(const char* path, int flags, mode_t mode) {
    return ::open(path, flags, mode);
}

ssize_t FileOps::write(int fd, const void* data, std::size_t size) {
    return ::write(fd, data, size);
}

int FileOps::fsync(int fd) {
    return ::fsync(fd);
}

int FileOps::close(int fd) {
    return ::close(fd);
}

int FileOps::rename(const char* from, const char* to) {
    return std::rename(from, to);
}

int FileOps::unlink(const char* path) {
    return ::unlink(path);
}

FileOps& FileOps::getInstance() {
    return installedOps ? *installedOps : systemOps;
}

// Only the pointer is kept, so `ops` must stay alive until another install() replaces it.
void FileOps::install(FileOps* ops) {
    installedOps = ops;
}

}  // namespace engine
