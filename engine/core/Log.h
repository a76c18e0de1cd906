#pragma once

#include <functional>
#include <string_view>

namespace engine {

// Where log lines go. The default sink writes to standard error; tests install their own.
using LogSink = std::function<void(std::string_view line)>;

// Replaces the sink; an empty function restores the default. Returns the previous sink.
LogSink setLogSink(LogSink sink);
// Writes one line (without the trailing line feed) to the current sink.
void writeLog(std::string_view line);
// printf-style convenience for engine messages ("AREA: what and which file").
void logf(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace engine
