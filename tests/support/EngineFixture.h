#pragma once

#include <string>

#include <gtest/gtest.h>

#include "engine/scene/Scene.h"

// A fresh director with a 640 x 1136 view, the project's content as resource root and a
// private writable directory; everything is torn down after each test.
class EngineFixture : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Runs a new empty scene and enters it (one frame of 0 s).
    engine::Scene* runEmptyScene();
    // Runs `count` frames of dt seconds.
    void stepFrames(int count, float dt = 1.0f / 60.0f);
    const std::string& dataDir() const { return dataDir_; }

  private:
    std::string dataDir_;
};
