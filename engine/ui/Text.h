#pragma once

#include <string>

#include "engine/core/RefPtr.h"
#include "engine/render/Texture.h"
#include "engine/text/TextStyle.h"
#include "engine/ui/Widget.h"

namespace engine {
namespace ui {

// A line (or lines) of text. The content size is the measured size of the text with its
// outline and shadow, set again whenever text or style change; a content size set by hand is an
// area the text is centred in. It is drawn from a picture made offscreen; while pictures are only
// measured (TextureCache::setPixelsNeeded(false), a run that draws nothing) the text is only
// measured too, and its picture is made when something asks for it.
class Text : public Widget {
  public:
    static Text* create();
    static Text* create(const std::string& text, const std::string& fontName, float fontSize);

    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    // Any name works: unknown fonts fall back to the font the project ships.
    void setFontName(const std::string& fontName);
    const std::string& getFontName() const { return style_.fontName; }
    void setFontSize(float size);
    float getFontSize() const { return style_.fontSize; }
    void setTextColor(const Color4B& color);
    const Color4B& getTextColor() const { return style_.color; }
    // Size in points around every glyph.
    void enableOutline(const Color4B& color, int size);
    // Offset in points, y up.
    void enableShadow(const Color4B& color, const Vec2& offset);
    void disableEffects();
    const TextStyle& getStyle() const { return style_; }

    // The picture drawn now (null for an empty text); made here if it is still owed.
    const Texture* getRenderedTexture() const;

    // Fixes the area the text is centred in; the text no longer resizes the node.
    void setContentSize(const Size& size) override;
    bool hasFixedArea() const { return fixedArea_; }

    void draw(Renderer& renderer, const DrawContext& context) override;

  protected:
    Text();
    Widget* createCloneInstance() const override;
    void copySpecialProperties(const Widget& model) override;

  private:
    void rebuild();

    std::string text_;
    TextStyle style_;
    // Made on demand while pictureOwed_ (the text was measured, not drawn).
    mutable RefPtr<Texture> texture_;
    mutable bool pictureOwed_ = false;
    bool fixedArea_ = false;
};

}  // namespace ui
}  // namespace engine
