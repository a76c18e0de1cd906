#pragma once

#include "Classes/Frame/MyGameDefine.h"

namespace engine {
class Node;
}

// Which scene runs, and its layer. Its address is the payload of "eSceneChange".
class MySceneMgr {
  public:
    static MySceneMgr* GetInstance();
    static void Release();

    // Stores the scene type and layer and announces it, unless the type is unchanged.
    void ChangScene(SceneType eType, engine::Node* poLayer);
    void NofityWorld();

    SceneType _eSceneType = SceneType_None;
    engine::Node* _poLayer = nullptr;  // not owned

  private:
    MySceneMgr() = default;
    static MySceneMgr* _poInstance;
};
