#include "engine/physics/PhysicsWorld.cpp"
