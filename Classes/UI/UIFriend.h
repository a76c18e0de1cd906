#pragma once

#include <map>
#include <string>

#include "Classes/UI/FriendPictureLoader.h"
#include "Classes/UI/UIBase.h"
#include "engine/core/RefPtr.h"
#include "engine/ui/Widget.h"

namespace engine {
class Texture;
namespace ui {
class ListView;
}
}  // namespace engine

// The friends who play: one row per friend with picture, Facebook name, nickname and best
// floors; one diamond for each friend the first time the friend is listed; a link button and
// an invite button. Friend pictures come from the web through FriendPictureLoader: a row gets
// its friend's picture only while the friend is listed, and every pending download is
// cancelled when the panel goes.
class UIFriend : public UIBase {
  public:
    // Autoreleased, hidden, or null when its layout is missing.
    static UIFriend* create();
    bool init() override;
    void update(float fDelta) override;
    // 24 shows or hides (bool), 25 refreshes at the next frame, 26 sets the link button's
    // visibility (bool) and fetches the friends at the next frame; others are refused.
    bool RunUI(UIRunType eType, void* pData, void* pData2) override;

    void Show(bool bOpen);
    void RefreshUI();
    void CheckFriendDiamond();
    void TouchEvent(engine::Ref* poSender, engine::ui::TouchEventType eType);

    // Formats szFormat with two counts into szOut (at most uSize - 1 bytes, cut on a whole
    // UTF-8 character) when its conversions are exactly two "%d" (and "%%"); otherwise copies
    // it as it is. Returns whether it formatted.
    static bool FormatTwoCounts(const char* szFormat, int iFirst, int iSecond, char* szOut,
                                std::size_t uSize);

    bool _bRefreshPending = false;
    bool _bConnectVisible = true;
    bool _bFetchPending = false;
    // Rows by Facebook id: only rows now in the list.
    std::map<std::string, engine::ui::Widget*> _mapRow;

  private:
    UIFriend() = default;
    ~UIFriend() override;
    void OnPicture(const std::string& strFBID, engine::Texture* poPicture);
    engine::Node* Find(const char* szName) const;
    void SetText(engine::Node* poParent, const char* szName, const std::string& strText) const;

    engine::Node* _poRoot = nullptr;
    engine::ui::ListView* _poList = nullptr;
    engine::Node* _poConnect = nullptr;
    engine::Node* _poDiamondMsg = nullptr;
    engine::Node* _poHint = nullptr;
    engine::RefPtr<engine::ui::Widget> _poRowTemplate;
    // Last, so it goes first: nothing calls back into a half-destroyed panel.
    FriendPictureLoader _oPictures{[this](const std::string& strFBID, engine::Texture* poPicture) {
        OnPicture(strFBID, poPicture);
    }};
};
