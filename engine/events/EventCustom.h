#pragma once

#include <string>

namespace engine {

// A named event with one user-data pointer, owned by the sender and valid during dispatch.
class EventCustom {
  public:
    EventCustom(const std::string& name, void* userData) : name_(name), userData_(userData) {}
    const std::string& getEventName() const { return name_; }
    void* getUserData() const { return userData_; }

  private:
    const std::string& name_;
    void* userData_;
};

}  // namespace engine
