#pragma once

// The tutorial's flow holder: created at start-up and released at exit with the other
// managers. The tutorial panel carries the whole flow, so it holds no state.
class MyNewbieFlowMgr {
  public:
    static MyNewbieFlowMgr* GetInstance();
    static void Release();

  private:
    MyNewbieFlowMgr() = default;
    ~MyNewbieFlowMgr() = default;
    static MyNewbieFlowMgr* _poInstance;
};
