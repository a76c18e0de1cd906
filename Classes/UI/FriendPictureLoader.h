#pragma once

#include <functional>
#include <map>
#include <string>

#include "engine/net/WebClient.h"
#include "engine/render/Texture.h"

// Fetches the friends' pictures for the friends list: one web request per friend, tagged with
// the friend's Facebook id, decoded on arrival. An answer counts as loaded only when it is a
// picture of at most 512 x 512 pixels in at most 1 MiB; anything else (a refused address, an
// HTTP failure, bytes that do not decode) counts as failed. Answers for a friend forgotten
// meanwhile are dropped, and every pending request is cancelled when the loader goes.
class FriendPictureLoader {
  public:
    // poPicture is autoreleased; the callback runs on the main thread.
    using PictureCallback =
        std::function<void(const std::string& strFBID, engine::Texture* poPicture)>;

    static constexpr std::size_t _MAX_PICTURE_BYTES = 1024 * 1024;
    static constexpr int _MAX_PICTURE_SIDE = 512;

    explicit FriendPictureLoader(PictureCallback fnOnPicture);
    ~FriendPictureLoader() = default;
    FriendPictureLoader(const FriendPictureLoader&) = delete;
    FriendPictureLoader& operator=(const FriendPictureLoader&) = delete;

    // Asks for the picture at strUrl for the friend; an earlier request for the same friend is
    // replaced. False (counted as failed) when the address is not http or https.
    bool Request(const std::string& strFBID, const std::string& strUrl);
    // The friend left the list: its pending answer is dropped.
    void Forget(const std::string& strFBID);
    // Every pending request is cancelled.
    void ForgetAll();
    bool IsPending(const std::string& strFBID) const { return _mapPending.count(strFBID) > 0; }
    std::size_t GetPendingCount() const { return _mapPending.size(); }

    int _iLoaded = 0;
    int _iFailed = 0;

  private:
    void OnAnswer(const std::string& strFBID, const engine::WebResponse& roResponse);

    PictureCallback _fnOnPicture;
    std::map<std::string, engine::WebClient::RequestId> _mapPending;
    // Last, so it goes first and cancels before the rest of the loader is destroyed.
    engine::WebRequestGroup _oRequests;
};
