/*
 * Puts itself in place of the engine's file calls and sends each one through Next(), which numbers
 * it and decides whether it passes, fails or is dead. Calls that pass go on to the base class; the
 * others set errno and return -1.
 */
#include "tests/support/FaultyFileOps.h"

FaultyFileOps::FaultyFileOps() {
    engine::FileOps::install(this);
}

FaultyFileOps::~FaultyFileOps() {
    engine::FileOps::install(nullptr);
}

void FaultyFileOps::Arm(int iCall, Mode eMode) {
    // The index is relative: after 5 calls, Arm(0) picks call number 5, the next one.
    _iArmed = iCall < 0 ? -1 : _iCalls + iCall;
    _eMode = eMode;
    _bInjected = false;
    _bCut = false;
}

FaultyFileOps::Verdict FaultyFileOps::Next(bool bWrite) {
    int iCall = _iCalls++;
    if (_bCut) {
        errno = EIO;
        return Verdict::Dead;
    }
    if (iCall != _iArmed)
        return Verdict::Pass;
    _bInjected = true;
    errno = bWrite ? ENOSPC : EIO;
    if (_eMode == Mode::Fail)
        return Verdict::Fail;
    _bCut = true;
    return Verdict::Dead;
}

int FaultyFileOps::open(const char* path, int flags, mode_t mode) {
    return Next(false) == Verdict::Pass ? engine::FileOps::open(path, flags, mode) : -1;
}

ssize_t FaultyFileOps::write(int fd, const void* data, std::size_t size) {
    // Read before Next() can set it, to tell the write that is cut from the writes after it. A cut
    // write of 10 bytes lands 5; one of 1 byte lands none.
    bool bWasCut = _bCut;
    Verdict eVerdict = Next(true);
    if (eVerdict == Verdict::Pass)
        return engine::FileOps::write(fd, data, size);
    // The power goes while this write is under way: only its first half lands.
    if (eVerdict == Verdict::Dead && !bWasCut && size > 1)
        engine::FileOps::write(fd, data, size / 2);
    errno = ENOSPC;
    return -1;
}

int FaultyFileOps::fsync(int fd) {
    return Next(false) == Verdict::Pass ? engine::FileOps::fsync(fd) : -1;
}

int FaultyFileOps::close(int fd) {
    Verdict eVerdict = Next(false);
    // Even a failing close releases the descriptor, and a dead process releases them all.
    int iResult = engine::FileOps::close(fd);
    if (eVerdict != Verdict::Pass) {
        errno = EIO;
        return -1;
    }
    return iResult;
}

int FaultyFileOps::rename(const char* from, const char* to) {
    return Next(false) == Verdict::Pass ? engine::FileOps::rename(from, to) : -1;
}

int FaultyFileOps::unlink(const char* path) {
    return Next(false) == Verdict::Pass ? engine::FileOps::unlink(path) : -1;
}
