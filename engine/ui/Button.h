#pragma once

#include <string>

#include "engine/core/RefPtr.h"
#include "engine/sprite/SpriteFrame.h"
#include "engine/ui/Picture.h"
#include "engine/ui/Widget.h"

namespace engine {
namespace ui {

// A pressable picture with three looks: normal, pressed (while a finger holds it) and disabled
// (not enabled or not bright). A missing pressed picture shows the normal one; a missing
// disabled picture shows the normal one dimmed. The content size follows the normal picture.
// Touch is on from creation.
class Button : public Widget {
  public:
    static Button* create();
    static Button* create(const std::string& normal, const std::string& pressed = std::string(),
                          const std::string& disabled = std::string(),
                          PictureSource source = PictureSource::Sheet);

    void loadTextures(const std::string& normal, const std::string& pressed,
                      const std::string& disabled, PictureSource source = PictureSource::Sheet);
    void loadTextureNormal(const std::string& name, PictureSource source = PictureSource::Sheet);
    void loadTexturePressed(const std::string& name, PictureSource source = PictureSource::Sheet);
    void loadTextureDisabled(const std::string& name, PictureSource source = PictureSource::Sheet);
    const std::string& getNormalPicture() const { return normal_.name; }
    const std::string& getPressedPicture() const { return pressed_.name; }
    const std::string& getDisabledPicture() const { return disabled_.name; }

    // The frame the button shows now (null when it has none).
    const SpriteFrame* getShownFrame() const;

    void draw(Renderer& renderer, const DrawContext& context) override;

  protected:
    Button();
    Widget* createCloneInstance() const override;
    void copySpecialProperties(const Widget& model) override;

  private:
    struct Look {
        std::string name;
        PictureSource source = PictureSource::Sheet;
        RefPtr<SpriteFrame> frame;
    };
    static void load(Look& look, const std::string& name, PictureSource source);
    bool showsDisabledLook() const { return !isEnabled() || !isBright(); }

    Look normal_;
    Look pressed_;
    Look disabled_;
};

}  // namespace ui
}  // namespace engine
