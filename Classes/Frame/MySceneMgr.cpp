/*
 * Remembers the type and layer of the current scene and broadcasts a change with the manager as
 * payload. Both fields are stored before the send, so listeners already see the new scene.
 */
#include "Classes/Frame/MySceneMgr.h"

#include "Classes/Frame/MyDebug.h"
#include "Classes/Frame/MyEventHelper.h"

MySceneMgr* MySceneMgr::_poInstance = nullptr;

MySceneMgr* MySceneMgr::GetInstance() {
    if (!_poInstance)
        _poInstance = new MySceneMgr();
    return _poInstance;
}

void MySceneMgr::Release() {
    delete _poInstance;
    _poInstance = nullptr;
}

void MySceneMgr::ChangScene(SceneType eType, engine::Node* poLayer) {
    if (eType == _eSceneType)
        return;
    _eSceneType = eType;
    _poLayer = poLayer;
    // A type outside this range is only logged; it is stored and announced all the same.
    if (eType < SceneType_Main || eType > SceneType_Home) {
        MyDebug::Log(LogType_Scene, "MySceneMgr::ChangScene unsupport %d", eType);
    }
    NofityWorld();
}

void MySceneMgr::NofityWorld() {
    SendCustomEvent(EVENT_SCENE_CHANGE, this);
}
