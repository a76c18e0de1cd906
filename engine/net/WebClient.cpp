/*
 * Fetches web requests on worker threads and hands the answers back through MainThreadQueue. get()
 * keeps the callback in pending_ and queues a job; a worker fetches it and posts the response, and
 * deliver() looks the id up and calls back. mutex_ guards the jobs, the transport and stopping_.
 * pending_ is used without it, so get(), cancel(), shutdown() and deliver() belong on the one
 * thread that runs the posted work.
 */
#include "engine/net/WebClient.h"

#include <utility>

#include "engine/core/Log.h"
#include "engine/core/MainThreadQueue.h"

namespace engine {

WebClient& WebClient::getInstance() {
    static WebClient instance;
    return instance;
}

WebClient::~WebClient() {
    shutdown();
}

bool WebClient::isWebAddress(const std::string& url) {
    std::size_t hostStart = 0;
    if (url.compare(0, 7, "http://") == 0) {
        hostStart = 7;
    } else if (url.compare(0, 8, "https://") == 0) {
        hostStart = 8;
    } else {
        return false;
    }
    if (url.size() <= hostStart || url[hostStart] == '/' || url[hostStart] == '?' ||
        url[hostStart] == '#') {
        return false;
    }
    for (char c : url) {
        auto byte = static_cast<unsigned char>(c);
        if (byte <= 0x20 || byte == 0x7F)
            return false;
    }
    return true;
}

void WebClient::setTransport(std::unique_ptr<WebTransport> transport) {
    // Joins the workers first, so none is still fetching through the old transport; the next get()
    // starts new ones.
    shutdown();
    std::lock_guard<std::mutex> lock(mutex_);
    transport_ = std::move(transport);
    stopping_ = false;
}

void WebClient::startWorkers() {
    if (!workers_.empty())
        return;
    for (int i = 0; i < kWorkerCount; ++i)
        workers_.emplace_back([this] { runWorker(); });
}

WebClient::RequestId WebClient::get(const WebRequest& request, Callback callback) {
    if (!isWebAddress(request.url)) {
        logf("web: refused \"%s\" (tag %s): only http and https addresses are fetched",
             request.url.c_str(), request.tag.c_str());
        return 0;
    }
    RequestId id = nextId_++;
    // Shared by the pending entry and the job, so a worker still sees the cancellation after the
    // entry is erased.
    auto cancelled = std::make_shared<std::atomic<bool>>(false);
    pending_.emplace(id, Pending{std::move(callback), cancelled});
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!transport_) {
            // The failure takes the same route as a real answer, so cancel() works on it too.
            WebResponse response;
            response.url = request.url;
            response.tag = request.tag;
            response.error = "no web transport";
            MainThreadQueue::getInstance().post(
                [id, response] { WebClient::getInstance().deliver(id, response); });
            return id;
        }
        jobs_.push_back(Job{id, request, cancelled});
        startWorkers();
    }
    wake_.notify_one();
    return id;
}

void WebClient::cancel(RequestId id) {
    auto found = pending_.find(id);
    if (found == pending_.end())
        return;
    found->second.cancelled->store(true);
    pending_.erase(found);
}

void WebClient::cancelAll() {
    for (auto& entry : pending_)
        entry.second.cancelled->store(true);
    pending_.clear();
}

void WebClient::shutdown() {
    cancelAll();
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
        jobs_.clear();
    }
    wake_.notify_all();
    // The lock is released before joining, because a worker needs it to wake and see stopping_.
    // Joining also waits for a fetch in progress.
    for (std::thread& worker : workers_)
        worker.join();
    workers_.clear();
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = false;
}

void WebClient::runWorker() {
    for (;;) {
        Job job;
        std::shared_ptr<WebTransport> transport;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
            if (stopping_)
                return;
            job = std::move(jobs_.front());
            jobs_.pop_front();
            // This shared reference keeps the transport alive during the fetch, which runs outside
            // the lock.
            transport = transport_;
        }
        if (job.cancelled->load() || !transport)
            continue;
        WebResponse response = transport->fetch(job.request, *job.cancelled);
        response.url = job.request.url;
        response.tag = job.request.tag;
        if (job.cancelled->load())
            continue;
        RequestId id = job.id;
        MainThreadQueue::getInstance().post([id, response = std::move(response)]() mutable {
            WebClient::getInstance().deliver(id, std::move(response));
        });
    }
}

void WebClient::deliver(RequestId id, WebResponse response) {
    auto found = pending_.find(id);
    if (found == pending_.end())
        return;  // cancelled meanwhile
    // Taken out and erased before the call, so the callback may itself use get() or cancel() on
    // pending_.
    Callback callback = std::move(found->second.callback);
    pending_.erase(found);
    if (!response.succeeded)
        logf("web: %s failed (%s)", response.url.c_str(), response.error.c_str());
    if (callback)
        callback(response);
}

WebClient::RequestId WebRequestGroup::get(const WebRequest& request, WebClient::Callback callback) {
    // The id is known only after get() returns, so the callback reads it through this shared slot.
    // The weak pointer lets an answer that outlives the group be dropped.
    auto slot = std::make_shared<WebClient::RequestId>(0);
    std::weak_ptr<std::set<WebClient::RequestId>> ids = ids_;
    WebClient::RequestId id = WebClient::getInstance().get(
        request, [ids, slot, callback = std::move(callback)](const WebResponse& response) {
            auto live = ids.lock();
            if (!live || live->erase(*slot) == 0)
                return;
            if (callback)
                callback(response);
        });
    *slot = id;
    if (id != 0)
        ids_->insert(id);
    return id;
}

void WebRequestGroup::cancel(WebClient::RequestId id) {
    if (ids_->erase(id) > 0)
        WebClient::getInstance().cancel(id);
}

void WebRequestGroup::cancelAll() {
    std::set<WebClient::RequestId> ids;
    // Emptying the group's set first leaves the loop a list of its own to walk.
    ids.swap(*ids_);
    for (WebClient::RequestId id : ids)
        WebClient::getInstance().cancel(id);
}

}  // namespace engine
