#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include "engine/net/WebTransport.h"

namespace engine {

// HTTP GET for pictures and the like: requests are fetched off the main thread by the host's
// transport and the answer is handed to the callback on the main thread, through the
// main-thread queue, at the start of a later frame. A cancelled request never calls back.
// Only http and https addresses are requested. Without a transport every request fails.
class WebClient {
  public:
    using RequestId = std::uint64_t;
    using Callback = std::function<void(const WebResponse&)>;
    static constexpr int kWorkerCount = 4;

    static WebClient& getInstance();

    // Cancels what is pending, stops the workers, then uses `transport` (null: none).
    void setTransport(std::unique_ptr<WebTransport> transport);
    // Starts a request; 0 (logged, no callback) when the address is not http or https.
    RequestId get(const WebRequest& request, Callback callback);
    // The callback of `id` is not called; the transfer is abandoned. Main thread.
    void cancel(RequestId id);
    void cancelAll();
    // Requests started and neither answered nor cancelled.
    std::size_t getPendingCount() const { return pending_.size(); }
    // Cancels everything and joins the workers (program exit, test tear-down).
    void shutdown();

    // "http://host..." or "https://host..." with a host and no blank or control character.
    static bool isWebAddress(const std::string& url);

  private:
    struct Job {
        RequestId id;
        WebRequest request;
        std::shared_ptr<std::atomic<bool>> cancelled;
    };
    struct Pending {
        Callback callback;
        std::shared_ptr<std::atomic<bool>> cancelled;
    };

    WebClient() = default;
    ~WebClient();
    void startWorkers();
    void runWorker();
    void deliver(RequestId id, WebResponse response);

    // Main thread only.
    std::map<RequestId, Pending> pending_;
    RequestId nextId_ = 1;
    // Shared with the workers.
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Job> jobs_;
    bool stopping_ = false;
    std::shared_ptr<WebTransport> transport_;
    std::vector<std::thread> workers_;
};

// Requests that belong to one owner (a panel, a loader): every one still pending is
// cancelled when the group goes. Main thread.
class WebRequestGroup {
  public:
    WebRequestGroup() = default;
    ~WebRequestGroup() { cancelAll(); }
    WebRequestGroup(const WebRequestGroup&) = delete;
    WebRequestGroup& operator=(const WebRequestGroup&) = delete;

    // As WebClient::get; the callback runs only while the group lives.
    WebClient::RequestId get(const WebRequest& request, WebClient::Callback callback);
    void cancel(WebClient::RequestId id);
    void cancelAll();
    std::size_t getPendingCount() const { return ids_->size(); }

  private:
    // Shared with the callbacks, so an answer can leave the set without reaching the group.
    std::shared_ptr<std::set<WebClient::RequestId>> ids_ =
        std::make_shared<std::set<WebClient::RequestId>>();
};

}  // namespace engine
