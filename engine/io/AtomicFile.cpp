#include "engine/io/AtomicFile.h"

#include <cerrno>

#include <fcntl.h>

#include "engine/core/Log.h"
#include "engine/io/FileOps.h"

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

bool writeAll(FileOps& ops, int fd, const void* data, std::size_t size) {
    const char* bytes = static_cast<const char*>(data);
    while (size > 0) {
        ssize_t written = ops.write(fd, bytes, size);
        if (written < 0 && errno == EINTR)
            continue;
        // A write that takes nothing would loop for ever; a full disk ends the write.
        if (written <= 0)
            return false;
        bytes += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

}  // namespace

bool writeFileAtomically(const std::string& path, const void* data, std::size_t size,
                         const std::string& previousPath) {
    FileOps& ops = FileOps::getInstance();
    std::string temporary = path + ".tmp";
    // A left-over temporary is removed rather than reused: opened in place, a symbolic or hard
    // link left under its name would carry the write to a file elsewhere.
    ops.unlink(temporary.c_str());
    int fd = ops.open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) {
        logf("io: cannot create %s", temporary.c_str());
        return false;
    }
    reachStep(AtomicWriteStep::TemporaryCreated);
    const char* bytes = static_cast<const char*>(data);
    std::size_t half = size / 2;
    bool ok = writeAll(ops, fd, bytes, half);
    if (ok)
        reachStep(AtomicWriteStep::HalfWritten);
    ok = ok && writeAll(ops, fd, bytes + half, size - half);
    if (ok)
        reachStep(AtomicWriteStep::Written);
    ok = ok && ops.fsync(fd) == 0;
    if (ok)
        reachStep(AtomicWriteStep::Synced);
    ok = ops.close(fd) == 0 && ok;
    if (ok)
        reachStep(AtomicWriteStep::Closed);
    if (ok && !previousPath.empty()) {
        // Nothing to keep is no failure; anything else would lose the previous generation.
        ok = ops.rename(path.c_str(), previousPath.c_str()) == 0 || errno == ENOENT;
        if (ok)
            reachStep(AtomicWriteStep::PreviousKept);
    }
    if (!ok || ops.rename(temporary.c_str(), path.c_str()) != 0) {
        logf("io: cannot write %s", path.c_str());
        ops.unlink(temporary.c_str());
        return false;
    }
    reachStep(AtomicWriteStep::Renamed);
    // Make the renames themselves durable.
    int directory = ops.open(directoryOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
    if (directory >= 0) {
        ops.fsync(directory);
        ops.close(directory);
    }
    reachStep(AtomicWriteStep::DirectorySynced);
    return true;
}

void setAtomicWriteStepHook(AtomicWriteStepHook hook) {
    stepHook = hook;
}

}  // namespace engine
