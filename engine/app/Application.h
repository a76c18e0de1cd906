#pragma once

#include <string>

namespace engine {

// Bit depths the host asks for when it creates the drawing surface.
struct ContextAttributes {
    int red = 8;
    int green = 8;
    int blue = 8;
    int alpha = 8;
    int depth = 24;
    int stencil = 8;
};

// The game's entry points, called by the host. There is one application at a time.
class Application {
  public:
    Application();
    virtual ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // The application the host made; there must be one (hasInstance() says whether there is).
    static Application& getInstance();
    static bool hasInstance() { return instance_ != nullptr; }

    // Called before the surface exists; sets the attributes with setContextAttributes().
    virtual void initContextAttributes() {}
    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;

    static void setContextAttributes(const ContextAttributes& attributes);
    static const ContextAttributes& getContextAttributes();

  private:
    static Application* instance_;
};

}  // namespace engine
