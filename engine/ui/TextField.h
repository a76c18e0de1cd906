#pragma once

#include <functional>
#include <string>

#include "engine/core/RefPtr.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"

namespace engine {
namespace ui {

enum class TextFieldEventType { AttachWithIME, DetachWithIME, InsertText, DeleteBackward };

// An editable text. A tap gives it the keyboard focus (one field at a time); the host's text
// input then arrives through insertText and deleteBackward. With nothing typed it shows the
// placeholder in the placeholder colour. Touch is on from creation.
class TextField : public Widget {
  public:
    using EventCallback = std::function<void(Ref* sender, TextFieldEventType type)>;

    static TextField* create();
    static TextField* create(const std::string& placeholder, const std::string& fontName,
                             float fontSize);
    // The field that has the keyboard now, or null.
    static TextField* getFocusedField();

    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    void setPlaceHolder(const std::string& placeholder);
    const std::string& getPlaceHolder() const { return placeholder_; }
    void setPlaceHolderColor(const Color4B& color);
    void setTextColor(const Color4B& color);
    void setFontName(const std::string& fontName);
    void setFontSize(float size);
    // Counted in characters (UTF-8 code points); 0 = no limit.
    void setMaxLength(int length) { maxLength_ = length; }
    int getMaxLength() const { return maxLength_; }
    // Counted in bytes of UTF-8; input stops at the last whole character that fits, and a
    // longer setString is cut there. 0 = no limit.
    void setMaxBytes(int bytes);
    int getMaxBytes() const { return maxBytes_; }
    void setPasswordEnabled(bool enabled);
    bool isPasswordEnabled() const { return password_; }
    void addEventListener(EventCallback callback) { eventCallback_ = std::move(callback); }

    void attachWithIME();
    void detachWithIME();
    bool isAttached() const { return getFocusedField() == this; }
    // Appends typed text (cut at the maximum length and bytes, on whole characters); ignored
    // when not attached.
    void insertText(const std::string& text);
    // Removes the last character; ignored when not attached or empty.
    void deleteBackward();
    // What the field shows now (text, dots or placeholder).
    const Text* getLabel() const { return label_.get(); }

    void onExit() override;
    void draw(Renderer& renderer, const DrawContext& context) override;

  protected:
    TextField();
    ~TextField() override;
    Widget* createCloneInstance() const override;
    void copySpecialProperties(const Widget& model) override;
    void onReleasedInside() override;

  private:
    void refreshLabel();
    void notify(TextFieldEventType type);

    RefPtr<Text> label_;
    std::string text_;
    std::string placeholder_;
    Color4B textColor_{255, 255, 255, 255};
    Color4B placeholderColor_{166, 166, 166, 255};
    int maxLength_ = 0;
    int maxBytes_ = 0;
    bool password_ = false;
    EventCallback eventCallback_;
};

}  // namespace ui
}  // namespace engine
