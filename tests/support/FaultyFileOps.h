#pragma once

#include <cerrno>

#include "engine/io/FileOps.h"

// A file-system layer under the crash-safe writer that numbers every call and fails or cuts
// the chosen one, as a full disk, an I/O error or a power loss would. Installed while it lives.
//
// Fail: that call returns an error (ENOSPC for a write, EIO otherwise) and later calls work.
// Cut: the process is taken to die there: a write lands only its first half, any other call
// does nothing, and every later call does nothing and fails (descriptors are still released).
class FaultyFileOps : public engine::FileOps {
  public:
    enum class Mode { Fail, Cut };

    FaultyFileOps();
    ~FaultyFileOps() override;
    FaultyFileOps(const FaultyFileOps&) = delete;
    FaultyFileOps& operator=(const FaultyFileOps&) = delete;

    // Faults the call numbered iCall (0 is the next one) in the given way; -1 faults nothing.
    void Arm(int iCall, Mode eMode);
    int Calls() const { return _iCalls; }
    // The armed call has been reached.
    bool Injected() const { return _bInjected; }
    bool IsCut() const { return _bCut; }

    int open(const char* path, int flags, mode_t mode) override;
    ssize_t write(int fd, const void* data, std::size_t size) override;
    int fsync(int fd) override;
    int close(int fd) override;
    int rename(const char* from, const char* to) override;
    int unlink(const char* path) override;

  private:
    enum class Verdict { Pass, Fail, Dead };
    // Counts the call and says what happens to it.
    Verdict Next(bool bWrite);

    int _iCalls = 0;
    int _iArmed = -1;
    Mode _eMode = Mode::Fail;
    bool _bInjected = false;
    bool _bCut = false;
};
