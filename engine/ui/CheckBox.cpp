/*
 * Draws a box from up to two stacked layers: a background, then a cross when selected. The
 * pictures sit in arrays indexed by Layer, and draw() picks among them from the current state. A
 * release inside flips the selection first and then tells the callback.
 */
#include "engine/ui/CheckBox.h"

#include "engine/core/Create.h"

namespace engine {
namespace ui {

CheckBox::CheckBox() {
    setTouchEnabled(true);
}

CheckBox* CheckBox::create() {
    return initAndAutorelease(new CheckBox(), &CheckBox::init);
}

CheckBox* CheckBox::create(const std::string& background, const std::string& cross,
                           PictureSource source) {
    CheckBox* box = create();
    box->loadTextures(background, std::string(), cross, std::string(), std::string(), source);
    return box;
}

void CheckBox::loadTextures(const std::string& background, const std::string& backgroundSelected,
                            const std::string& cross, const std::string& backgroundDisabled,
                            const std::string& crossDisabled, PictureSource source) {
    // The order here must match the Layer enum, because the same index picks the name and the slot
    // it fills.
    const std::string* names[kLayerCount] = {&background, &backgroundSelected, &cross,
                                             &backgroundDisabled, &crossDisabled};
    source_ = source;
    for (int i = 0; i < kLayerCount; ++i) {
        names_[i] = *names[i];
        frames_[i].reset(loadPicture(names_[i], source));
    }
    if (frames_[kBackground])
        setContentSize(frames_[kBackground]->getOriginalSize());
}

void CheckBox::onReleasedInside() {
    selected_ = !selected_;
    if (changeCallback_) {
        // The call runs on a copy, so a callback that replaces itself through addEventListener
        // does not destroy the function being executed.
        ChangeCallback callback = changeCallback_;
        callback(this, selected_ ? CheckBoxEventType::Selected : CheckBoxEventType::Unselected);
    }
}

void CheckBox::draw(Renderer& renderer, const DrawContext& context) {
    const bool disabled = !isEnabled() || !isBright();
    const SpriteFrame* background = frames_[kBackground].get();
    // A disabled background wins over the selected one. Without it, a disabled box that is
    // selected shows the selected background, dimmed. A press shows that background too, before
    // the selection changes.
    if (disabled && frames_[kBackgroundDisabled]) {
        background = frames_[kBackgroundDisabled].get();
    } else if ((selected_ || isHighlighted()) && frames_[kBackgroundSelected]) {
        background = frames_[kBackgroundSelected].get();
    }
    drawFrame(renderer, context, background, disabled && !frames_[kBackgroundDisabled]);
    if (!selected_)
        return;
    const SpriteFrame* cross =
        disabled && frames_[kCrossDisabled] ? frames_[kCrossDisabled].get() : frames_[kCross].get();
    // Dimming is decided per layer: with only a disabled cross loaded, the background is dimmed
    // and the cross is not.
    drawFrame(renderer, context, cross, disabled && !frames_[kCrossDisabled]);
}

Widget* CheckBox::createCloneInstance() const {
    return CheckBox::create();
}

void CheckBox::copySpecialProperties(const Widget& model) {
    // The change callback is left out, so a copy starts with no listener.
    const auto& other = static_cast<const CheckBox&>(model);
    for (int i = 0; i < kLayerCount; ++i) {
        names_[i] = other.names_[i];
        frames_[i] = other.frames_[i];
    }
    source_ = other.source_;
    selected_ = other.selected_;
}

}  // namespace ui
}  // namespace engine
