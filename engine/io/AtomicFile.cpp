#include "engine/io/AtomicFile.h"

#include <cstdio>

#include <fcntl.h>
#include <unistd.h>

#include "engine/core/Log.h"

namespace engine {
namespace {

AtomicWriteStepHook stepHook = nullptr;

void reachStep(AtomicWriteStep step) {
    if (stepHook)
        stepHook(step);
}

std::string directoryOf(const std::string& path) {
    std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash == 0 ? 1 : slash);
}

bool writeAll(int fd, const void* data, std::size_t size) {
    const char* bytes = static_cast<const char*>(data);
    while (size > 0) {
        ssize_t written = ::write(fd, bytes, size);
        if (written < 0)
            return false;
        bytes += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

}  // namespace

bool writeFileAtomically(const std::string& path, const void* data, std::size_t size) {
    std::string temporary = path + ".tmp";
    // A left-over temporary is removed rather than reused: opened in place, a symbolic or hard
    // link left under its name would carry the write to a file elsewhere.
    ::unlink(temporary.c_str());
    int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) {
        logf("io: cannot create %s", temporary.c_str());
        return false;
    }
    reachStep(AtomicWriteStep::TemporaryCreated);
    const char* bytes = static_cast<const char*>(data);
    std::size_t half = size / 2;
    bool ok = writeAll(fd, bytes, half);
    if (ok)
        reachStep(AtomicWriteStep::HalfWritten);
    ok = ok && writeAll(fd, bytes + half, size - half);
    if (ok)
        reachStep(AtomicWriteStep::Written);
    ok = ok && ::fsync(fd) == 0;
    if (ok)
        reachStep(AtomicWriteStep::Synced);
    ok = ::close(fd) == 0 && ok;
    if (ok)
        reachStep(AtomicWriteStep::Closed);
    if (!ok || std::rename(temporary.c_str(), path.c_str()) != 0) {
        logf("io: cannot write %s", path.c_str());
        ::unlink(temporary.c_str());
        return false;
    }
    reachStep(AtomicWriteStep::Renamed);
    // Make the rename itself durable.
    int directory = ::open(directoryOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (directory >= 0) {
        ::fsync(directory);
        ::close(directory);
    }
    reachStep(AtomicWriteStep::DirectorySynced);
    return true;
}

void setAtomicWriteStepHook(AtomicWriteStepHook hook) {
    stepHook = hook;
}

}  // namespace engine
