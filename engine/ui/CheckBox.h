#pragma once

#include <functional>
#include <string>

#include "engine/core/RefPtr.h"
#include "engine/sprite/SpriteFrame.h"
#include "engine/ui/Picture.h"
#include "engine/ui/Widget.h"

namespace engine {
namespace ui {

enum class CheckBoxEventType { Selected, Unselected };

// A box that a tap (a press released inside) selects or unselects. The change callback hears
// only changes made by touch; setSelected is silent. Touch is on from creation.
class CheckBox : public Widget {
  public:
    using ChangeCallback = std::function<void(Ref* sender, CheckBoxEventType type)>;

    static CheckBox* create();
    static CheckBox* create(const std::string& background, const std::string& cross,
                            PictureSource source = PictureSource::Sheet);

    // Any name may be empty.
    void loadTextures(const std::string& background, const std::string& backgroundSelected,
                      const std::string& cross, const std::string& backgroundDisabled,
                      const std::string& crossDisabled,
                      PictureSource source = PictureSource::Sheet);
    bool isSelected() const { return selected_; }
    void setSelected(bool selected) { selected_ = selected; }
    void addEventListener(ChangeCallback callback) { changeCallback_ = std::move(callback); }

    void draw(Renderer& renderer, const DrawContext& context) override;

  protected:
    CheckBox();
    Widget* createCloneInstance() const override;
    void copySpecialProperties(const Widget& model) override;
    void onReleasedInside() override;

  private:
    enum Layer {
        kBackground,
        kBackgroundSelected,
        kCross,
        kBackgroundDisabled,
        kCrossDisabled,
        kLayerCount
    };
    std::string names_[kLayerCount];
    RefPtr<SpriteFrame> frames_[kLayerCount];
    PictureSource source_ = PictureSource::Sheet;
    bool selected_ = false;
    ChangeCallback changeCallback_;
};

}  // namespace ui
}  // namespace engine
