#include "platform/desktop/DiscardingFileOps.h"

#include <fcntl.h>
#include <unistd.h>

int DiscardingFileOps::open(const char*, int, mode_t) {
    // A real descriptor, so that the writer's checks and its close behave as they always do.
    return ::open("/dev/null", O_WRONLY | O_CLOEXEC);
}

ssize_t DiscardingFileOps::write(int, const void*, std::size_t size) {
    return static_cast<ssize_t>(size);
}

int DiscardingFileOps::fsync(int) {
    return 0;
}

int DiscardingFileOps::close(int fd) {
    return ::close(fd);
}

int DiscardingFileOps::rename(const char*, const char*) {
    return 0;
}

int DiscardingFileOps::unlink(const char*) {
    return 0;
}
