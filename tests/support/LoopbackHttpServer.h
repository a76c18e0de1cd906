#pragma once

#include <atomic>
#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// A small HTTP/1.0 server on 127.0.0.1 (a free port) for tests: answers GET requests for the
// paths it was given with their status and body, 404 for others. A path marked held keeps
// its client waiting until release() (for cancellation tests).
class LoopbackHttpServer {
  public:
    LoopbackHttpServer();
    ~LoopbackHttpServer();
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    bool isRunning() const { return listener_ >= 0; }
    void serve(const std::string& path, std::vector<unsigned char> body, int status = 200);
    void hold(const std::string& path) {
        std::lock_guard<std::mutex> lock(mutex_);
        held_[path] = true;
    }
    void release();
    // "http://127.0.0.1:PORT" + path.
    std::string url(const std::string& path) const;
    int getRequestCount() const { return requests_.load(); }

  private:
    struct Reply {
        int status;
        std::vector<unsigned char> body;
    };
    void run();
    void answer(int client);

    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    std::atomic<int> requests_{0};
    std::mutex mutex_;
    std::condition_variable released_;
    bool releasedAll_ = false;
    std::map<std::string, Reply> replies_;
    std::map<std::string, bool> held_;
    std::vector<std::thread> clients_;
    std::thread thread_;
};
