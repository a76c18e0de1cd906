/*
 * Performs one blocking HTTP request per fetch call and turns the outcome into a WebResponse. A
 * Transfer on fetch's stack carries the request, the cancel flag and the response into the two
 * libcurl callbacks, which fill the body or abort. Once the transfer ends, its result and the HTTP
 * status decide between an error text and success.
 */
#include "platform/desktop/CurlWebTransport.h"

#include <curl/curl.h>

#include <string>

namespace {

// Borrows fetch's arguments and its local response; the pointers hold because curl_easy_perform
// returns only after the last callback.
struct Transfer {
    const engine::WebRequest* request;
    const std::atomic<bool>* cancelled;
    engine::WebResponse* response;
    bool tooLarge = false;
};

size_t onBody(char* data, size_t size, size_t count, void* user) {
    auto* transfer = static_cast<Transfer*>(user);
    size_t bytes = size * count;
    std::vector<std::uint8_t>& body = transfer->response->body;
    std::size_t limit = transfer->request->maxBytes;
    // Tested before the append, so with a limit of 100 and 90 bytes held, a piece of 20 is refused
    // whole. A limit of 0 means no limit.
    if (limit > 0 && body.size() + bytes > limit) {
        transfer->tooLarge = true;
        return 0;  // stops the transfer
    }
    body.insert(body.end(), data, data + bytes);
    return bytes;
}

// A non-zero result makes libcurl abort, which is how a cancel ends a running transfer.
int onProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    auto* transfer = static_cast<Transfer*>(user);
    return transfer->cancelled->load() ? 1 : 0;
}

}  // namespace

CurlWebTransport::CurlWebTransport() {
    curl_global_init(CURL_GLOBAL_DEFAULT);
}

CurlWebTransport::~CurlWebTransport() {
    curl_global_cleanup();
}

engine::WebResponse CurlWebTransport::fetch(const engine::WebRequest& request,
                                            const std::atomic<bool>& cancelled) {
    engine::WebResponse response;
    CURL* curl = curl_easy_init();
    if (!curl) {
        response.error = "cannot start a transfer";
        return response;
    }
    Transfer transfer{&request, &cancelled, &response};
    char errorText[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(curl, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
    // Keeps libcurl from using signals for its timeouts, which is needed in a program with several
    // threads.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, 10L);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, 30L);
    curl_easy_setopt(curl, CURLOPT_USERAGENT, "Cryptrail");
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, onBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, onProgress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &transfer);
    // Refuses early when the server announces a length above the limit; onBody catches answers
    // without one.
    if (request.maxBytes > 0) {
        curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE,
                         static_cast<curl_off_t>(request.maxBytes));
    }
    CURLcode result = curl_easy_perform(curl);
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    curl_easy_cleanup(curl);
    response.status = static_cast<int>(status);
    // Tested first, because the stop in onBody reaches here as a plain write error.
    if (transfer.tooLarge || result == CURLE_FILESIZE_EXCEEDED) {
        response.error = "answer above " + std::to_string(request.maxBytes) + " bytes";
        response.body.clear();
    } else if (result != CURLE_OK) {
        response.error = errorText[0] ? errorText : curl_easy_strerror(result);
        response.body.clear();
    } else if (status < 200 || status > 299) {
        // The body is kept here, unlike in the branches above, so the caller can still read an
        // error page.
        response.error = "HTTP status " + std::to_string(status);
    } else {
        response.succeeded = true;
    }
    return response;
}
