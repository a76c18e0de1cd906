#pragma once

#include <memory>

#include "Classes/Data/SegmentData.h"
#include "Classes/World/MyQueue.h"
#include "engine/scene/Node.h"

namespace engine {
class EventCustom;
class EventListenerCustom;
}  // namespace engine

class EmptySegment;
class Segment;

// Keeps the shaft endless: two stacks of segments (side walls and floors) on their own layers,
// each in a fixed ring queue. Every game step it ends the segments that left the top of the
// screen and lays new ones below the lowest, and it hands out the road segments' levels, which
// run on without gaps from -2. A new run and a theme change rebuild both stacks.
class SegmentControler : public engine::Node {
  public:
    static constexpr int _TAG = 5;
    static constexpr int _Z_ORDER = 20000;
    static constexpr int _WALL_LAYER_Z_ORDER = 20001;
    static constexpr int _ROAD_LAYER_Z_ORDER = 20002;
    static constexpr unsigned short _QUEUE_CAPACITY = 30;
    static constexpr int _FIRST_ROAD_LEVEL = -2;
    // Margins of the recycle and spawn lines beyond the screen's top and bottom.
    static constexpr float _LINE_MARGIN = 5.0f;

    // Autoreleased, or null.
    static SegmentControler* create();
    bool init() override;
    void onExit() override;

    // The speed manager's step: walls then roads, each recycled above the top and filled
    // below the bottom.
    void OnEventUpdatePosition(float fStep);
    void OnEventGameStateChange(engine::EventCustom* poEvent);
    void OnEventThemeChange(engine::EventCustom* poEvent);
    void RegistEventUpdatePosition();
    void RegistEventGameStateChange();
    void UnregistEventGameStateChange();
    void RegistEventThemeChange();
    void UnregistEventThemeChange();

    void UpdateWallSegment();
    void UpdateRoadSegment();
    void InitWallSegment();
    void InitRoadSegment();
    void ClearWallSegment();
    void ClearRoadSegment();
    // Each lays one segment below the last of its stack; the segment, or null when none could
    // be drawn or the stack refused it (then it is ended again).
    Segment* PushWallSegmentToEnd();
    Segment* PushRoadSegmentToEnd();

    const MyQueue<Segment*>& GetWallQueue() const { return _oWallQueue; }
    const MyQueue<Segment*>& GetRoadQueue() const { return _oRoadQueue; }
    engine::Node* GetWallLayer() const { return _poWallLayer; }
    engine::Node* GetRoadLayer() const { return _poRoadLayer; }
    EmptySegment* GetEmptySegment() const { return _poEmpty; }
    int GetNextRoadLevel() const { return _iNextRoadLevel; }
    float GetRecycleLine() const { return _fRecycleLine; }
    float GetSpawnLine() const { return _fSpawnLine; }

  private:
    SegmentControler();
    ~SegmentControler() override;

    void Recycle(MyQueue<Segment*>& roQueue);
    // Lays segments until the last one's top lies below the spawn line. Stops for this step
    // when a segment cannot be drawn, is refused by a full stack or adds no height.
    void Fill(MyQueue<Segment*>& roQueue, SegmentType eType);
    void Clear(MyQueue<Segment*>& roQueue);
    Segment* PushToEnd(MyQueue<Segment*>& roQueue, engine::Node* poLayer, SegmentType eType);

    EmptySegment* _poEmpty = nullptr;  // owned: its own item reference
    int _iNextRoadLevel = _FIRST_ROAD_LEVEL;
    float _fRecycleLine = 0.0f;
    float _fSpawnLine = 0.0f;
    engine::EventListenerCustom* _poGameStateListener = nullptr;
    engine::EventListenerCustom* _poThemeListener = nullptr;
    engine::Node* _poWallLayer = nullptr;
    MyQueue<Segment*> _oWallQueue;
    engine::Node* _poRoadLayer = nullptr;
    MyQueue<Segment*> _oRoadQueue;
    // Shared with the speed manager's callback, which outlives the controller.
    std::shared_ptr<bool> _pbAlive;
};
