#pragma once

#include "engine/net/WebTransport.h"

// The desktop's HTTP binding of the web client, on libcurl: http and https only (redirects
// too), at most five redirects, bounded connect and transfer times, and the body cut off as
// soon as it passes the request's byte limit.
class CurlWebTransport : public engine::WebTransport {
  public:
    CurlWebTransport();
    ~CurlWebTransport() override;
    CurlWebTransport(const CurlWebTransport&) = delete;
    CurlWebTransport& operator=(const CurlWebTransport&) = delete;

    engine::WebResponse fetch(const engine::WebRequest& request,
                              const std::atomic<bool>& cancelled) override;
};
