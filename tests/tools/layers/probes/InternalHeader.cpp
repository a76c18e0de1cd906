#include "engine/physics/internal/ChipmunkBody.h"
