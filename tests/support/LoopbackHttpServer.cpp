/*
 * Answers HTTP requests from tests on the loopback address. One thread accepts connections and
 * starts a further thread for each client, which reads the request head, looks up the reply and
 * closes the connection. The reply table and the hold flags are shared with the test's thread
 * under mutex_, so replies are best set before the request is sent.
 */
#include "tests/support/LoopbackHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>

LoopbackHttpServer::LoopbackHttpServer() {
    listener_ = socket(AF_INET, SOCK_STREAM, 0);
    if (listener_ < 0)
        return;
    int yes = 1;
    setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system choose a free port; getsockname then tells which one it was.
    address.sin_port = 0;
    socklen_t length = sizeof(address);
    if (bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
        listen(listener_, 16) != 0 ||
        getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        close(listener_);
        listener_ = -1;
        return;
    }
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this] { run(); });
}

LoopbackHttpServer::~LoopbackHttpServer() {
    // The order matters: release() wakes held clients so they can finish, and the accepting thread
    // is joined before clients_ is walked, because that thread adds to it.
    stopping_ = true;
    release();
    if (thread_.joinable())
        thread_.join();
    for (std::thread& client : clients_)
        client.join();
    if (listener_ >= 0)
        close(listener_);
}

void LoopbackHttpServer::serve(const std::string& path, std::vector<unsigned char> body,
                               int status) {
    std::lock_guard<std::mutex> lock(mutex_);
    replies_[path] = Reply{status, std::move(body)};
}

void LoopbackHttpServer::release() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        releasedAll_ = true;
    }
    released_.notify_all();
}

std::string LoopbackHttpServer::url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

void LoopbackHttpServer::run() {
    while (!stopping_) {
        pollfd wait{listener_, POLLIN, 0};
        // The 50 ms limit makes the loop look at stopping_ again even when nobody connects.
        if (poll(&wait, 1, 50) <= 0)
            continue;
        int client = accept(listener_, nullptr, nullptr);
        if (client < 0)
            continue;
        clients_.emplace_back([this, client] { answer(client); });
    }
}

void LoopbackHttpServer::answer(int client) {
    std::string head;
    char buffer[1024];
    // A request head ends with an empty line; the size limit stops a client that never sends one.
    while (head.find("\r\n\r\n") == std::string::npos && head.size() < 16384) {
        ssize_t got = recv(client, buffer, sizeof(buffer), 0);
        if (got <= 0)
            break;
        head.append(buffer, static_cast<std::size_t>(got));
    }
    ++requests_;
    std::string path;
    std::size_t start = head.find(' ');
    // For "GET /a HTTP/1.0" the spaces are at 3 and 6, so the path is the 2 characters from 4.
    // Without two spaces it stays empty.
    std::size_t end = start == std::string::npos ? start : head.find(' ', start + 1);
    if (end != std::string::npos)
        path = head.substr(start + 1, end - start - 1);
    Reply reply{404, {}};
    {
        std::unique_lock<std::mutex> lock(mutex_);
        auto found = replies_.find(path);
        if (found != replies_.end())
            reply = found->second;
        // The wait gives up the mutex, so other clients are still answered. releasedAll_ stays
        // true, so holds after release() no longer block.
        if (held_.count(path))
            released_.wait(lock, [this] { return releasedAll_; });
    }
    std::string header = "HTTP/1.0 " + std::to_string(reply.status) +
                         " Test\r\nContent-Type: application/octet-stream\r\nContent-Length: " +
                         std::to_string(reply.body.size()) + "\r\nConnection: close\r\n\r\n";
    std::string whole = header + std::string(reply.body.begin(), reply.body.end());
    std::size_t sent = 0;
    while (sent < whole.size()) {
        // send() may take just a part, hence the loop. MSG_NOSIGNAL turns a client that has gone
        // away into an error instead of a SIGPIPE that would end the process.
        ssize_t put = send(client, whole.data() + sent, whole.size() - sent, MSG_NOSIGNAL);
        if (put <= 0)
            break;
        sent += static_cast<std::size_t>(put);
    }
    close(client);
}
