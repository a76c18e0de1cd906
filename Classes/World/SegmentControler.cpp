/*
 * Drives both stacks from three events: each position step recycles and then fills, while the wait
 * state and a theme change empty the queues and fill them anew. All laying goes through PushToEnd,
 * which reads the place from the queue's last entry and, for roads, moves the level counter on.
 * Walls and roads share the same private helpers and differ only in queue, layer and that counter.
 * The queues are set up with the empty segment, because the helpers ask for the first or last
 * entry without checking for an empty queue.
 */
#include "Classes/World/SegmentControler.h"

#include <new>

#include "Classes/Data/MyLevelDataMgr.h"
#include "Classes/Data/MyPlayerDataMgr.h"
#include "Classes/Data/MySetUp.h"
#include "Classes/Frame/MyDebug.h"
#include "Classes/Frame/MyEventHelper.h"
#include "Classes/Frame/MyGameDefine.h"
#include "Classes/Frame/MyGameStateMgr.h"
#include "Classes/Frame/MyScreenMgr.h"
#include "Classes/Frame/MySpeedMgr.h"
#include "Classes/Items/MyItemMgr.h"
#include "Classes/World/EmptySegment.h"
#include "Classes/World/Segment.h"

// Both lines are fixed here, from the screen as it is at construction. With the top at y 960 and
// the bottom at y 0, segments are recycled from 965 up and laid until a top lies below -5.
SegmentControler::SegmentControler() : _pbAlive(std::make_shared<bool>(true)) {
    setTag(_TAG);
    setLocalZOrder(_Z_ORDER);
    MyScreenMgr* poScreen = MyScreenMgr::GetInstance();
    _fRecycleLine = poScreen->_oTopCenter.y + _LINE_MARGIN;
    _fSpawnLine = poScreen->_oBottomCenter.y - _LINE_MARGIN;
    _poEmpty = EmptySegment::create();
}

// The position callback holds its own copy of the flag's pointer, so it can still read false after
// this object is gone. The empty segment is null when its creation failed, which is also a way to
// get here from create.
SegmentControler::~SegmentControler() {
    *_pbAlive = false;
    UnregistEventGameStateChange();
    UnregistEventThemeChange();
    if (_poEmpty)
        _poEmpty->Free();
}

SegmentControler* SegmentControler::create() {
    SegmentControler* poControler = new (std::nothrow) SegmentControler();
    if (!poControler)
        return nullptr;
    if (!poControler->init()) {
        delete poControler;
        return nullptr;
    }
    poControler->autorelease();
    return poControler;
}

// The layers sit at the screen's top left corner, so segment positions count from there. Events
// are registered last, once layers and queues are ready to be used by a handler. Nothing is laid
// here; the first segments come with an event.
bool SegmentControler::init() {
    if (!engine::Node::init() || !_poEmpty)
        return false;
    const engine::Vec2 oTopLeft = MyScreenMgr::GetInstance()->_oTopLeft;
    _poWallLayer = engine::Node::create();
    _poWallLayer->setPosition(oTopLeft);
    addChild(_poWallLayer, _WALL_LAYER_Z_ORDER);
    _oWallQueue.InitData(_QUEUE_CAPACITY, _poEmpty);
    _poRoadLayer = engine::Node::create();
    _poRoadLayer->setPosition(oTopLeft);
    addChild(_poRoadLayer, _ROAD_LAYER_Z_ORDER);
    _oRoadQueue.InitData(_QUEUE_CAPACITY, _poEmpty);
    RegistEventUpdatePosition();
    RegistEventGameStateChange();
    RegistEventThemeChange();
    return true;
}

// The position callback stays registered, so nulling the layers is what makes a later step return
// early. The queues forget their segments without calling Done on them.
void SegmentControler::onExit() {
    UnregistEventGameStateChange();
    UnregistEventThemeChange();
    _oWallQueue.ClearData();
    _oRoadQueue.ClearData();
    _poWallLayer = nullptr;
    _poRoadLayer = nullptr;
    engine::Node::onExit();
}

void SegmentControler::RegistEventUpdatePosition() {
    std::shared_ptr<bool> pbAlive = _pbAlive;
    MySpeedMgr::GetInstance()->AddPositionUpdateCallback([this, pbAlive](float fStep) {
        if (*pbAlive)
            OnEventUpdatePosition(fStep);
    });
}

void SegmentControler::RegistEventGameStateChange() {
    RegistCustomEvent(_poGameStateListener, EVENT_GAME_STATE_CHANGE, 1,
                      [this](engine::EventCustom* poEvent) { OnEventGameStateChange(poEvent); });
}

void SegmentControler::UnregistEventGameStateChange() {
    UnregistCustomEvent(_poGameStateListener);
}

void SegmentControler::RegistEventThemeChange() {
    RegistCustomEvent(_poThemeListener, EVENT_THEME_CHANGE, 3,
                      [this](engine::EventCustom* poEvent) { OnEventThemeChange(poEvent); });
}

void SegmentControler::UnregistEventThemeChange() {
    UnregistCustomEvent(_poThemeListener);
}

// The step's length is not needed: bounds are read in world space, so whatever moved the segments
// already shows in them.
void SegmentControler::OnEventUpdatePosition(float) {
    if (!_poWallLayer || !_poRoadLayer)
        return;
    UpdateWallSegment();
    UpdateRoadSegment();
}

void SegmentControler::OnEventGameStateChange(engine::EventCustom* poEvent) {
    if (MyGameStateMgr::GetEventGameState(poEvent) != GameState_Wait || !_poWallLayer)
        return;
    // Clearing comes first so that the old run's segments are back in their pools before these are
    // prepared, and so that the level counter is reset before the first road is drawn.
    ClearWallSegment();
    ClearRoadSegment();
    // A load point: every row's first segment is built now, not inside a step.
    MyItemMgr::GetInstance()->PrepareSegmentItem();
    InitWallSegment();
    InitRoadSegment();
}

void SegmentControler::OnEventThemeChange(engine::EventCustom*) {
    if (!_poWallLayer)
        return;
    // The item manager has already destroyed every segment: forget them without ending them.
    _oWallQueue.ClearData();
    _oRoadQueue.ClearData();
    // Set by hand because ClearRoadSegment, which also resets it, would call Done on the queued
    // segments.
    _iNextRoadLevel = _FIRST_ROAD_LEVEL;
    // Road levels start again at -2, so the band cursor and the run's energy must too, or the
    // next run would find no band for its levels.
    MyLevelDataMgr::GetInstance()->InitCache();
    MyPlayerDataMgr::GetInstance()->SetEnergy(MySetUp::_ENERGY_INIT);
    // A theme is picked in the menu and the run starts without another wait: the new theme's
    // pools are prepared here.
    MyItemMgr::GetInstance()->PrepareSegmentItem();
    MyItemMgr::GetInstance()->PrepareRunItem();
    InitWallSegment();
    InitRoadSegment();
}

// Recycling first frees places in the fixed-size queue for the segments that Fill then adds.
void SegmentControler::UpdateWallSegment() {
    Recycle(_oWallQueue);
    Fill(_oWallQueue, SegmentType_Wall);
}

void SegmentControler::UpdateRoadSegment() {
    Recycle(_oRoadQueue);
    Fill(_oRoadQueue, SegmentType_Road);
}

void SegmentControler::InitWallSegment() {
    Fill(_oWallQueue, SegmentType_Wall);
}

void SegmentControler::InitRoadSegment() {
    Fill(_oRoadQueue, SegmentType_Road);
}

void SegmentControler::ClearWallSegment() {
    Clear(_oWallQueue);
}

// Without the reset the next run's floors would carry on from the last run's level.
void SegmentControler::ClearRoadSegment() {
    Clear(_oRoadQueue);
    _iNextRoadLevel = _FIRST_ROAD_LEVEL;
}

Segment* SegmentControler::PushWallSegmentToEnd() {
    return PushToEnd(_oWallQueue, _poWallLayer, SegmentType_Wall);
}

Segment* SegmentControler::PushRoadSegmentToEnd() {
    return PushToEnd(_oRoadQueue, _poRoadLayer, SegmentType_Road);
}

// Works from the oldest entry down and stops at the first one still in sight, which relies on the
// queue being ordered from top to bottom. With the line at 965 and bottoms at 1200, 970 and 400,
// two segments end and the third stays. There is no empty check, so what GetFirst gives for an
// empty queue must have its bottom below the line.
void SegmentControler::Recycle(MyQueue<Segment*>& roQueue) {
    while (roQueue.GetFirst()->GetGlobalBottomBound() >= _fRecycleLine)
        roQueue.PopData()->Done();
}

// With the line at -5 and a last segment of height 400 whose top is at 300, one more is laid with
// its top at -100, and the loop ends. So the lowest segment starts out of sight before the shaft
// scrolls up to it.
void SegmentControler::Fill(MyQueue<Segment*>& roQueue, SegmentType eType) {
    // Each pass lays a segment of positive height, so the last top moves down every time;
    // a pass that cannot do so stops filling until the next step.
    while (roQueue.GetLast()->GetGlobalTopBound() >= _fSpawnLine) {
        if (!PushToEnd(roQueue, eType == SegmentType_Wall ? _poWallLayer : _poRoadLayer, eType))
            return;
    }
}

void SegmentControler::Clear(MyQueue<Segment*>& roQueue) {
    while (!roQueue.IsEmpty())
        roQueue.PopData()->Done();
    roQueue.ClearData();
}

Segment* SegmentControler::PushToEnd(MyQueue<Segment*>& roQueue, engine::Node* poLayer,
                                     SegmentType eType) {
    if (!poLayer)
        return nullptr;
    // Read before the new segment is queued, while the last entry is still the one to lay below.
    engine::Vec2 oPosition = roQueue.GetLast()->GetNextSegmentPosition();
    Segment* poSegment =
        MyItemMgr::GetInstance()->LinkSegmentItem(poLayer, eType, _iNextRoadLevel, oPosition);
    if (!poSegment) {
        MyDebug::Log(LogType_Segment, "SegmentControler::PushToEnd no segment of type %d level %d",
                     eType, _iNextRoadLevel);
        return nullptr;
    }
    // A segment without height would leave the last top where it was, and Fill would never reach
    // its end. It is already linked to the layer here, so it has to be ended, not just dropped.
    if (poSegment->GetHeight() <= 0.0f) {
        MyDebug::Log(LogType_Segment, "SegmentControler::PushToEnd segment %d adds no height",
                     poSegment->GetData()->usID);
        poSegment->Done();
        return nullptr;
    }
    if (!roQueue.PushData(poSegment)) {
        // Untracked it would stay in play forever: back to its pool.
        poSegment->Done();
        return nullptr;
    }
    // Moves on only once the segment is queued, so a refused one leaves no gap in the levels. A
    // road at level -2 with UseLevel 3 makes the next one start at 1. Walls are drawn with the
    // current value but do not use it up.
    if (eType != SegmentType_Wall)
        _iNextRoadLevel = poSegment->GetLevel() + poSegment->GetData()->UseLevel;
    return poSegment;
}
