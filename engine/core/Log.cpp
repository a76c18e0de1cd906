/*
 * Formats log lines and passes them to one replaceable sink, shared by the whole program.
 */
#include "engine/core/Log.h"

#include <cstdarg>
#include <cstdio>

namespace engine {
namespace {

void writeToStandardError(std::string_view line) {
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fputc('\n', stderr);
}

LogSink& currentSink() {
    static LogSink sink = writeToStandardError;
    return sink;
}

}  // namespace

LogSink setLogSink(LogSink sink) {
    LogSink previous = std::move(currentSink());
    // An empty std::function would throw when called, so the default takes its place.
    currentSink() = sink ? std::move(sink) : LogSink(writeToStandardError);
    return previous;
}

void writeLog(std::string_view line) {
    currentSink()(line);
}

void logf(const char* format, ...) {
    char buffer[2048];
    va_list arguments;
    va_start(arguments, format);
    int length = std::vsnprintf(buffer, sizeof buffer, format, arguments);
    va_end(arguments);
    if (length < 0)
        return;
    // vsnprintf returns the length the full text needs, not what it wrote: a 3000-character
    // message is cut to the 2047 that fit before the terminator.
    std::size_t size =
        static_cast<std::size_t>(length) < sizeof buffer ? length : sizeof buffer - 1;
    writeLog(std::string_view(buffer, size));
}

}  // namespace engine
