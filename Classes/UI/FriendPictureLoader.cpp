/*
 * Fetches pictures over the web and hands them on as textures, with at most one pending request
 * per id. Request notes the running request in _mapPending; when the answer comes, OnAnswer
 * removes that entry, decodes the body and calls the callback with the texture.
 */
#include "Classes/UI/FriendPictureLoader.h"

#include <utility>

#include "Classes/Frame/MyDebug.h"
#include "engine/render/ImageFile.h"

FriendPictureLoader::FriendPictureLoader(PictureCallback fnOnPicture)
    : _fnOnPicture(std::move(fnOnPicture)) {}

bool FriendPictureLoader::Request(const std::string& strFBID, const std::string& strUrl) {
    // The old request must go first: OnAnswer erases by strFBID alone, so a late answer would take
    // out the new request's entry.
    Forget(strFBID);
    engine::WebRequest oRequest;
    oRequest.url = strUrl;
    oRequest.tag = strFBID;
    oRequest.maxBytes = _MAX_PICTURE_BYTES;
    engine::WebClient::RequestId uID = _oRequests.get(
        oRequest,
        [this, strFBID](const engine::WebResponse& roResponse) { OnAnswer(strFBID, roResponse); });
    // With 0 there is no request to wait for, so no entry is made.
    if (uID == 0) {
        ++_iFailed;
        MyDebug::Log(LogType_UI, "friend picture of %s not requested", strFBID.c_str());
        return false;
    }
    _mapPending[strFBID] = uID;
    return true;
}

void FriendPictureLoader::Forget(const std::string& strFBID) {
    auto oFound = _mapPending.find(strFBID);
    if (oFound == _mapPending.end())
        return;
    _oRequests.cancel(oFound->second);
    _mapPending.erase(oFound);
}

void FriendPictureLoader::ForgetAll() {
    _oRequests.cancelAll();
    _mapPending.clear();
}

void FriendPictureLoader::OnAnswer(const std::string& strFBID,
                                   const engine::WebResponse& roResponse) {
    _mapPending.erase(strFBID);
    engine::Texture* poPicture = nullptr;
    if (roResponse.succeeded) {
        engine::ImageFile::ImageLimits oLimits;
        oLimits.maxBytes = _MAX_PICTURE_BYTES;
        oLimits.maxWidth = _MAX_PICTURE_SIDE;
        oLimits.maxHeight = _MAX_PICTURE_SIDE;
        poPicture = engine::ImageFile::decodeTexture(roResponse.body.data(), roResponse.body.size(),
                                                     oLimits, roResponse.url);
    }
    // A failed request and a failed decode both end here, and the callback is not called for
    // either.
    if (!poPicture) {
        ++_iFailed;
        MyDebug::Log(LogType_UI, "friend picture of %s failed", strFBID.c_str());
        return;
    }
    ++_iLoaded;
    if (_fnOnPicture)
        _fnOnPicture(strFBID, poPicture);
}
