#include "platform/desktop/ScreenshotPlan.h"

bool ScreenshotPlan::isDue(long frame, bool isLast) const {
    if (isEmpty() || frame <= 0)
        return false;
    if (isNumbered() && every_ > 0)
        return frame % every_ == 0;
    return isLast;
}

std::string ScreenshotPlan::fileFor(long frame) const {
    std::string name = pattern_;
    std::size_t at = name.find("%d");
    // Replaced by hand: the name comes from the command line and is never a format string.
    if (at != std::string::npos)
        name.replace(at, 2, std::to_string(frame));
    return name;
}
