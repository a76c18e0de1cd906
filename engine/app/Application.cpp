/*
 * Tracks the one live application, which registers itself on construction and clears the pointer
 * on destruction, and stores the surface attributes apart from it.
 */
#include "engine/app/Application.h"

#include <cassert>

namespace engine {
namespace {

ContextAttributes& attributes() {
    // Being a function-local static, the value is ready on first use and needs no Application
    // object.
    static ContextAttributes value;
    return value;
}

}  // namespace

Application* Application::instance_ = nullptr;

Application::Application() {
    assert(!instance_ && "only one Application may exist at a time");
    instance_ = this;
}

Application& Application::getInstance() {
    assert(instance_ && "Application::getInstance: the host has not made the application yet");
    return *instance_;
}

Application::~Application() {
    if (instance_ == this)
        instance_ = nullptr;
}

void Application::setContextAttributes(const ContextAttributes& value) {
    attributes() = value;
}
const ContextAttributes& Application::getContextAttributes() {
    return attributes();
}

}  // namespace engine
