#pragma once

#include <memory>
#include <string>

namespace engine {
class Node;
}  // namespace engine
class OffscreenRenderer;

// Pictures of a headless stage: the scene drawn with the software renderer, on black, through
// the director's view, saved as PNG.
class FrameShots {
  public:
    // Null (logged by the renderer) when the picture cannot be made.
    static std::unique_ptr<FrameShots> create(int iWidth, int iHeight);
    ~FrameShots();
    FrameShots(const FrameShots&) = delete;
    FrameShots& operator=(const FrameShots&) = delete;

    // Draws poRoot and writes the picture; false when the file cannot be written.
    bool Write(engine::Node* poRoot, const std::string& strFile);

    // strPrefix + "_" + the step in four digits + ".png".
    static std::string NumberedName(const std::string& strPrefix, int iStep);

  private:
    explicit FrameShots(std::unique_ptr<OffscreenRenderer> poRenderer);

    std::unique_ptr<OffscreenRenderer> _poRenderer;
};
