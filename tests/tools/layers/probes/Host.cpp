#include "platform/desktop/Options.h"
