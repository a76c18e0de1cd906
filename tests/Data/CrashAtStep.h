#pragma once

#include <csignal>
#include <cstdlib>
#include <functional>

#include <gtest/gtest.h>

#include "engine/io/AtomicFile.h"

// Runs fnWrite in a forked child that is killed by SIGKILL when its file replacement reaches
// eStep, as a crash or power loss would stop it there.
inline void RunKilledAtStep(engine::AtomicWriteStep eStep, const std::function<void()>& fnWrite) {
    static engine::AtomicWriteStep s_eKillAt;
    s_eKillAt = eStep;
    // The child must share the test's data directory: fork without re-running the test.
    ::testing::FLAGS_gtest_death_test_style = "fast";
    EXPECT_EXIT(
        {
            engine::setAtomicWriteStepHook([](engine::AtomicWriteStep eReached) {
                if (eReached == s_eKillAt)
                    std::raise(SIGKILL);
            });
            fnWrite();
            std::exit(0);
        },
        ::testing::KilledBySignal(SIGKILL), "");
}

// Every step of a replacement, and whether the new content is in place after it.
struct AtomicWriteStepCase {
    engine::AtomicWriteStep eStep;
    bool bNewInPlace;
};
inline const std::vector<AtomicWriteStepCase>& AllAtomicWriteSteps() {
    using engine::AtomicWriteStep;
    static const std::vector<AtomicWriteStepCase> s_vecSteps = {
        {AtomicWriteStep::TemporaryCreated, false}, {AtomicWriteStep::HalfWritten, false},
        {AtomicWriteStep::Written, false},          {AtomicWriteStep::Synced, false},
        {AtomicWriteStep::Closed, false},           {AtomicWriteStep::PreviousKept, false},
        {AtomicWriteStep::Renamed, true},           {AtomicWriteStep::DirectorySynced, true},
    };
    return s_vecSteps;
}
