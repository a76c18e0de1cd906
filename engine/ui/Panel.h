#pragma once

#include <string>

#include "engine/core/RefPtr.h"
#include "engine/sprite/SpriteFrame.h"
#include "engine/ui/Picture.h"
#include "engine/ui/Widget.h"

namespace engine {
namespace ui {

// A container widget: an optional flat background colour, an optional background picture
// stretched over its content size, and optional clipping of its children to its content
// rectangle (touches outside it do not reach them either). Anchored at its bottom-left corner.
class Panel : public Widget {
  public:
    static Panel* create();

    // Alpha 0 draws no colour.
    void setBackgroundColor(const Color4B& color) { backgroundColor_ = color; }
    const Color4B& getBackgroundColor() const { return backgroundColor_; }
    void setBackgroundImage(const std::string& picture,
                            PictureSource source = PictureSource::Sheet);
    const std::string& getBackgroundImage() const { return backgroundName_; }
    void setClippingEnabled(bool enabled) { clipping_ = enabled; }
    bool isClippingEnabled() const { return clipping_; }
    bool isClippingChildren() const override { return clipping_; }

    void visit(Renderer& renderer, const DrawContext& parent) override;
    void draw(Renderer& renderer, const DrawContext& context) override;

  protected:
    Panel();
    Widget* createCloneInstance() const override;
    void copySpecialProperties(const Widget& model) override;

  private:
    Color4B backgroundColor_{0, 0, 0, 0};
    std::string backgroundName_;
    PictureSource backgroundSource_ = PictureSource::Sheet;
    RefPtr<SpriteFrame> background_;
    bool clipping_ = false;
};

}  // namespace ui
}  // namespace engine
