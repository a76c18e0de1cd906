/*
 * Keeps a name, a source and a frame for each look, filled through one shared loader, and picks
 * the frame only when it is asked for. Drawing reads the enabled, bright and highlighted states
 * afresh, so a change of state needs no call here.
 */
#include "engine/ui/Button.h"

#include "engine/core/Create.h"

namespace engine {
namespace ui {

Button::Button() {
    setTouchEnabled(true);
}

Button* Button::create() {
    return initAndAutorelease(new Button(), &Button::init);
}

Button* Button::create(const std::string& normal, const std::string& pressed,
                       const std::string& disabled, PictureSource source) {
    Button* button = create();
    button->loadTextures(normal, pressed, disabled, source);
    return button;
}

void Button::load(Look& look, const std::string& name, PictureSource source) {
    look.name = name;
    look.source = source;
    look.frame.reset(loadPicture(name, source));
}

void Button::loadTextures(const std::string& normal, const std::string& pressed,
                          const std::string& disabled, PictureSource source) {
    loadTextureNormal(normal, source);
    loadTexturePressed(pressed, source);
    loadTextureDisabled(disabled, source);
}

void Button::loadTextureNormal(const std::string& name, PictureSource source) {
    load(normal_, name, source);
    // When no frame was loaded the previous content size stays, so the button keeps its area.
    if (normal_.frame)
        setContentSize(normal_.frame->getOriginalSize());
}

void Button::loadTexturePressed(const std::string& name, PictureSource source) {
    load(pressed_, name, source);
}

void Button::loadTextureDisabled(const std::string& name, PictureSource source) {
    load(disabled_, name, source);
}

const SpriteFrame* Button::getShownFrame() const {
    // The disabled look is tested first, so a button disabled while highlighted never shows its
    // pressed picture.
    if (showsDisabledLook())
        return disabled_.frame ? disabled_.frame.get() : normal_.frame.get();
    if (isHighlighted() && pressed_.frame)
        return pressed_.frame.get();
    return normal_.frame.get();
}

void Button::draw(Renderer& renderer, const DrawContext& context) {
    // Dims only when the normal frame stands in; this test has to agree with the fallback in
    // getShownFrame().
    bool dim = showsDisabledLook() && !disabled_.frame;
    drawFrame(renderer, context, getShownFrame(), dim);
}

Widget* Button::createCloneInstance() const {
    return Button::create();
}

void Button::copySpecialProperties(const Widget& model) {
    const auto& other = static_cast<const Button&>(model);
    // The looks are copied whole, so the copy shares the frames and loads nothing again.
    normal_ = other.normal_;
    pressed_ = other.pressed_;
    disabled_ = other.disabled_;
}

}  // namespace ui
}  // namespace engine
