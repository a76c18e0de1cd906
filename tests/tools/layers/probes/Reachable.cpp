// Compiles with the game's include directories: the public engine headers and the game's own.
#include "Classes/Frame/MyDebug.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/scene/EventDispatcher.h"
#include "engine/scene/Node.h"
// A header that moved keeps its former spelling.
#include "engine/events/EventDispatcher.h"
