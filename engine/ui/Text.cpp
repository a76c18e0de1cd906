/*
 * Keeps a text's picture and measured size in step with its string and style. Every change ends in
 * rebuild, which either renders the picture at once or only measures it and marks it as owed.
 * getRenderedTexture pays that debt on first use, and draw goes through it, so a picture is there
 * whenever one can be made. The measured size becomes the content size until a caller sets one by
 * hand.
 */
#include "engine/ui/Text.h"

#include "engine/core/Create.h"
#include "engine/render/QuadBuilder.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"
#include "engine/text/TextRasterizer.h"

namespace engine {
namespace ui {

Text::Text() {
    style_.fontName = "DFFN_Y8.TTC";
}

Text* Text::create() {
    return initAndAutorelease(new Text(), &Text::init);
}

Text* Text::create(const std::string& text, const std::string& fontName, float fontSize) {
    Text* widget = create();
    // The style is written directly so that setString does the one rebuild; calling the setters
    // would render once for each.
    widget->style_.fontName = fontName;
    widget->style_.fontSize = fontSize;
    widget->setString(text);
    return widget;
}

void Text::rebuild() {
    Size size;
    if (TextureCache::getInstance().arePixelsNeeded()) {
        texture_.reset(TextRasterizer::render(style_, text_));
        pictureOwed_ = false;
        if (texture_)
            size = texture_->getContentSize();
    } else {
        // The same size the picture will have; a text that gives no picture (nothing to draw,
        // no font, too large) measures nothing, owes nothing and is tried again like one whose
        // picture failed.
        texture_.reset();
        size = TextRasterizer::measure(style_, text_);
        // Both sides must be positive for a picture to be owed. A measured width of 0 with a
        // height of 20 therefore ends as an empty size with no debt.
        pictureOwed_ = size.width > 0.0f && size.height > 0.0f;
        if (!pictureOwed_)
            size = Size();
    }
    // The base method is called by name because this class's override would raise fixedArea_ and
    // stop later changes from resizing the node.
    if (!fixedArea_)
        Widget::setContentSize(size);
}

const Texture* Text::getRenderedTexture() const {
    if (pictureOwed_) {
        // The debt is cleared before rendering, so a failed render is not repeated on every frame;
        // the next rebuild tries again.
        pictureOwed_ = false;
        texture_.reset(TextRasterizer::render(style_, text_));
    }
    return texture_.get();
}

void Text::setContentSize(const Size& size) {
    // No setter lowers this flag again, so from here on rebuild leaves the content size alone.
    fixedArea_ = true;
    Widget::setContentSize(size);
}

void Text::setString(const std::string& text) {
    // An unchanged text is skipped only if its picture exists, is owed or is not needed. After a
    // failed render, setting the same text again is a retry.
    if (text == text_ && (texture_ || pictureOwed_ || text.empty()))
        return;
    text_ = text;
    rebuild();
}

void Text::setFontName(const std::string& fontName) {
    style_.fontName = fontName;
    rebuild();
}

void Text::setFontSize(float size) {
    style_.fontSize = size;
    rebuild();
}

void Text::setTextColor(const Color4B& color) {
    style_.color = color;
    rebuild();
}

void Text::enableOutline(const Color4B& color, int size) {
    style_.outlineColor = color;
    style_.outlineSize = size;
    rebuild();
}

void Text::enableShadow(const Color4B& color, const Vec2& offset) {
    style_.shadow = true;
    style_.shadowColor = color;
    style_.shadowOffset = offset;
    rebuild();
}

void Text::disableEffects() {
    style_.outlineSize = 0;
    style_.shadow = false;
    rebuild();
}

void Text::draw(Renderer& renderer, const DrawContext& context) {
    // This call must come first: it makes an owed picture, and texture_ is used below without
    // another null test.
    if (!getRenderedTexture())
        return;
    // The text keeps its own size; a larger or smaller content size is an area it is centred in.
    const Size& area = getContentSize();
    const Size picture = texture_->getContentSize();
    // An area 200 wide with a picture 120 wide puts the left edge at 40; an area 100 wide puts it
    // at -10, so the text sticks out equally on both sides.
    const Rect local((area.width - picture.width) * 0.5f, (area.height - picture.height) * 0.5f,
                     picture.width, picture.height);
    renderer.drawQuad(makeQuad(context.nodeToWorld, local, texture_.get(), Rect(Vec2(), picture),
                               Color4B(context.color, context.opacity)));
}

Widget* Text::createCloneInstance() const {
    return Text::create();
}

void Text::copySpecialProperties(const Widget& model) {
    const auto& other = static_cast<const Text&>(model);
    text_ = other.text_;
    style_ = other.style_;
    // The picture is shared with the model. A later rebuild of either text replaces only its own
    // reference.
    texture_ = other.texture_;
    pictureOwed_ = other.pictureOwed_;
    // Widget::clone copies the node properties before this runs, so the model's flag wins even if
    // setting a size there raised it.
    fixedArea_ = other.fixedArea_;
}

}  // namespace ui
}  // namespace engine
