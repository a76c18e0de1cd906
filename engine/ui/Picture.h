#pragma once

#include <string>

namespace engine {

class SpriteFrame;

namespace ui {

// Where a widget's picture name points: a sprite frame of a loaded sheet, or a picture file.
enum class PictureSource { Sheet, File };

// The frame for a picture name; null for an empty name or a missing picture (logged once by
// the sprite-frame or texture cache).
SpriteFrame* loadPicture(const std::string& name, PictureSource source);

}  // namespace ui
}  // namespace engine
