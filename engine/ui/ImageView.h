#pragma once

#include <string>

#include "engine/core/RefPtr.h"
#include "engine/sprite/SpriteFrame.h"
#include "engine/ui/Picture.h"
#include "engine/ui/Widget.h"

namespace engine {
namespace ui {

// A picture. By default its content size follows the picture; with content adaption off the
// picture is stretched over the content size.
class ImageView : public Widget {
  public:
    static ImageView* create();
    static ImageView* create(const std::string& picture,
                             PictureSource source = PictureSource::Sheet);

    void loadTexture(const std::string& picture, PictureSource source = PictureSource::Sheet);
    const std::string& getPictureName() const { return pictureName_; }
    PictureSource getPictureSource() const { return source_; }
    void setIgnoreContentAdaptWithSize(bool ignore);
    bool isIgnoreContentAdaptWithSize() const { return adaptToPicture_; }
    // Ignored while the size follows a loaded picture.
    void setContentSize(const Size& size) override;

    void draw(Renderer& renderer, const DrawContext& context) override;

  protected:
    ImageView() = default;
    Widget* createCloneInstance() const override;
    void copySpecialProperties(const Widget& model) override;

  private:
    RefPtr<SpriteFrame> frame_;
    std::string pictureName_;
    PictureSource source_ = PictureSource::Sheet;
    bool adaptToPicture_ = true;
};

}  // namespace ui
}  // namespace engine
