#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// One HTTP GET: the address, the caller's tag (handed back with the answer) and the most
// bytes of body accepted (0: no limit).
struct WebRequest {
    std::string url;
    std::string tag;
    std::size_t maxBytes = 0;
};

struct WebResponse {
    std::string url;
    std::string tag;
    bool succeeded = false;  // a 2xx answer whose body arrived whole within the limit
    int status = 0;          // HTTP status, 0 when no answer came
    std::vector<std::uint8_t> body;
    std::string error;  // why it failed, for the log
};

// What fetches a request: the host's HTTP binding (libcurl on the desktop).
class WebTransport {
  public:
    virtual ~WebTransport() = default;
    // Runs on a worker thread and blocks until the answer is complete, failed, or `cancelled`
    // turned true (then the answer does not matter).
    virtual WebResponse fetch(const WebRequest& request, const std::atomic<bool>& cancelled) = 0;
};

}  // namespace engine
