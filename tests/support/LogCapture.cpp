/*
 * Swaps in a log sink that copies each line into lines_, and puts the former sink back on
 * destruction.
 */
#include "tests/support/LogCapture.h"

#include <algorithm>

LogCapture::LogCapture() {
    previous_ = engine::setLogSink([this](std::string_view line) { lines_.emplace_back(line); });
}

LogCapture::~LogCapture() {
    engine::setLogSink(previous_);
}

bool LogCapture::contains(const std::string& text) const {
    return count(text) > 0;
}

// Counts lines, not matches: a line holding the text twice adds one.
std::size_t LogCapture::count(const std::string& text) const {
    return static_cast<std::size_t>(std::count_if(
        lines_.begin(), lines_.end(),
        [&](const std::string& line) { return line.find(text) != std::string::npos; }));
}
