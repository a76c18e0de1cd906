/*
 * Gives each test its own engine state: SetUp makes a temporary folder and a director with a view,
 * and TearDown removes both. Scenes and frames run through the director's mainLoop, so SetUp has
 * to come first.
 */
#include "tests/support/EngineFixture.h"

#include <unistd.h>
#include <cstdlib>
#include <filesystem>

#include "engine/app/View.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/io/FileUtils.h"
#include "engine/io/KeyValueStore.h"
#include "engine/scene/Director.h"

#ifndef CRYPTRAIL_RESOURCE_DIR
#define CRYPTRAIL_RESOURCE_DIR "Resources"
#endif

void EngineFixture::SetUp() {
    char pattern[] = "/tmp/cryptrail-test-XXXXXX";
    const char* made = mkdtemp(pattern);
    ASSERT_NE(made, nullptr);
    dataDir_ = made;
    engine::FileUtils& files = engine::FileUtils::getInstance();
    files.setResourceRoot(CRYPTRAIL_RESOURCE_DIR);
    files.setSearchPaths({});
    files.setWritablePath(dataDir_);
    // Has to follow setWritablePath, so that the store is read with the new folder in force.
    engine::KeyValueStore::getInstance().reload();
    engine::Director& director = engine::Director::getInstance();
    director.setView(engine::View::create("test", engine::Size(640, 1136)));
    director.getView()->setDesignResolutionSize(640, 1136, engine::ResolutionPolicy::ShowAll);
}

void EngineFixture::TearDown() {
    engine::Director::destroyInstance();
    // Drained after the director is gone, so that objects it left in the pool go too.
    engine::AutoreleasePool::getInstance().drain();
    engine::KeyValueStore::getInstance().reload();
    // With an error code, a failed removal does not throw out of TearDown.
    std::error_code error;
    std::filesystem::remove_all(dataDir_, error);
}

engine::Scene* EngineFixture::runEmptyScene() {
    engine::Scene* scene = engine::Scene::create();
    engine::Director::getInstance().runWithScene(scene);
    engine::Director::getInstance().mainLoop(0.0f);
    return scene;
}

void EngineFixture::stepFrames(int count, float dt) {
    for (int i = 0; i < count; ++i)
        engine::Director::getInstance().mainLoop(dt);
}
