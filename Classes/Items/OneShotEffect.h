#pragma once

#include <string>

namespace engine {
class Timeline;
}  // namespace engine
class MyItem;

// What the death and rescue animations share: an effect file played once on a pooled item,
// which ends when its timeline reaches the last frame.
namespace OneShotEffect {

// Adds the figure of szFile to poItem and runs its timeline on it, with the item's ForceDone at
// the last frame; null when the figure or the timeline cannot be loaded.
engine::Timeline* Load(MyItem* poItem, const std::string& szFile);

// In play the item shows and its effect starts from the first frame; idle, the effect pauses
// and the item hides.
void Show(MyItem* poItem, engine::Timeline* poTimeline, bool bInPlay);

}  // namespace OneShotEffect
