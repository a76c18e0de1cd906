#pragma once

#include "Classes/Frame/MyEventHelper.h"
#include "Classes/Frame/MyGameDefine.h"

// The theme listener the table managers share: RegistEventThemeChange and
// UnregistEventThemeChange bound to the manager's own OnEventThemeChange, at the priority every
// table manager listens with. Registering twice adds nothing; destruction unregisters.
template <typename TMgr>
class MyThemeListener {
  public:
    void RegistEventThemeChange() {
        RegistCustomEvent(_poThemeListener, EVENT_THEME_CHANGE, _THEME_PRIORITY,
                          [this](engine::EventCustom* poEvent) {
                              static_cast<TMgr*>(this)->OnEventThemeChange(poEvent);
                          });
    }
    void UnregistEventThemeChange() { UnregistCustomEvent(_poThemeListener); }

  protected:
    MyThemeListener() = default;
    ~MyThemeListener() { UnregistEventThemeChange(); }

  private:
    static constexpr int _THEME_PRIORITY = 2;
    engine::EventListenerCustom* _poThemeListener = nullptr;
};
