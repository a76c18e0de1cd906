/*
 * Keeps reference points of the visible area and the node under which the work frame hangs.
 * InitCheck makes that root on demand: it creates a node, attaches it to the layer held by
 * MySceneMgr and passes it to Init, which refuses further calls once it has run. A scene layer
 * must therefore be set before InitCheck can succeed.
 */
#include "Classes/Frame/MyScreenMgr.h"

#include "Classes/Frame/MyDebug.h"
#include "Classes/Frame/MySceneMgr.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"

MyScreenMgr* MyScreenMgr::_poInstance = nullptr;

MyScreenMgr* MyScreenMgr::GetInstance() {
    if (!_poInstance)
        _poInstance = new MyScreenMgr();
    return _poInstance;
}

void MyScreenMgr::Release() {
    delete _poInstance;
    _poInstance = nullptr;
}

MyScreenMgr::MyScreenMgr() {
    // Read once, with the origin at the bottom left: a later change of the visible size reaches
    // these points only after Release and a new GetInstance.
    _oVisibleSize = engine::Director::getInstance().getVisibleSize();
    float fW = _oVisibleSize.width;
    float fH = _oVisibleSize.height;
    _oLeftCenter = engine::Vec2(0, fH / 2);
    _oRightCenter = engine::Vec2(fW, fH / 2);
    _oTopCenter = engine::Vec2(fW / 2, fH);
    _oBottomCenter = engine::Vec2(fW / 2, 0);
    _oCenter = engine::Vec2(fW / 2, fH / 2);
    _oTopLeft = engine::Vec2(0, fH);
    _oTopRight = engine::Vec2(fW, fH);
    _oBottomLeft = engine::Vec2(0, 0);
    _oBottomRight = engine::Vec2(fW, 0);
}

void MyScreenMgr::Init(engine::Node* poNode) {
    if (_bInit) {
        MyDebug::Log(LogType_Manager, "MyScreenMgr::Init already do");
        return;
    }
    MakeAsWorkFrameRoot(poNode);
    _bInit = true;
}

void MyScreenMgr::InitCheck() {
    if (_bInit)
        return;
    engine::Node* poNode = engine::Node::create();
    engine::Node* poLayer = MySceneMgr::GetInstance()->_poLayer;
    // _bInit stays false here, so a later call tries again once a layer is set.
    if (!poLayer) {
        MyDebug::Log(LogType_Manager, "MyScreenMgr::InitCheck can't find current scene");
        return;
    }
    poLayer->addChild(poNode);
    Init(poNode);
}

void MyScreenMgr::MakeAsWorkFrameRoot(engine::Node* poNode) {
    // A plain pointer: the node lives through its parent, not through this manager.
    _poRoot = poNode;
    if (!poNode)
        return;
    poNode->setScale(1.0f);
    poNode->setTag(1);
    poNode->setPosition(engine::Vec2(0, 0));
}
