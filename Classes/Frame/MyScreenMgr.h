#pragma once

#include "engine/math/Size.h"
#include "engine/math/Vec2.h"

namespace engine {
class Node;
}

// The work-frame root node and reference points of the visible area.
class MyScreenMgr {
  public:
    // Creates the manager, reading the visible size at that moment.
    static MyScreenMgr* GetInstance();
    static void Release();

    // Makes the node the work-frame root, once.
    void Init(engine::Node* poNode);
    // Makes sure a root exists, under the current scene's layer.
    void InitCheck();
    void MakeAsWorkFrameRoot(engine::Node* poNode);

    bool _bInit = false;
    engine::Node* _poRoot = nullptr;  // not owned
    engine::Size _oVisibleSize;
    engine::Vec2 _oLeftCenter;
    engine::Vec2 _oRightCenter;
    engine::Vec2 _oTopCenter;
    engine::Vec2 _oBottomCenter;
    engine::Vec2 _oCenter;
    engine::Vec2 _oTopLeft;
    engine::Vec2 _oTopRight;
    engine::Vec2 _oBottomLeft;
    engine::Vec2 _oBottomRight;

  private:
    MyScreenMgr();
    static MyScreenMgr* _poInstance;
};
