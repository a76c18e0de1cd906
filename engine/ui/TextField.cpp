/*
 * Edits a UTF-8 string at its end and shows it through a private label. One file-wide pointer
 * names the field that has the focus, and typed input is dropped by the others. Each change to the
 * string or look goes through refreshLabel, which picks text, stars or placeholder and takes over
 * the label's size. Edits and focus changes are reported after the state is updated, so a listener
 * sees the new state.
 */
#include "engine/ui/TextField.h"
#include "engine/core/Create.h"

namespace engine {
namespace ui {
namespace {

// Shared by all fields and holding no reference, so a field has to clear it before it dies.
TextField* focusedField = nullptr;

// Counts the bytes that do not have the form 10xxxxxx, since those continue a character. The bytes
// 61 C3 A9 (an a and an accented e) count as 2.
std::size_t countCodePoints(const std::string& text) {
    std::size_t count = 0;
    for (unsigned char c : text)
        count += (c & 0xC0) != 0x80 ? 1 : 0;
    return count;
}

}  // namespace

TextField::TextField() : label_(Text::create()) {
    setTouchEnabled(true);
}

TextField::~TextField() {
    // Only the pointer is cleared; no detach event is sent from a field that is being destroyed.
    if (focusedField == this)
        focusedField = nullptr;
}

TextField* TextField::create() {
    TextField* field = initAndAutorelease(new TextField(), &TextField::init);
    if (field)
        field->refreshLabel();
    return field;
}

TextField* TextField::create(const std::string& placeholder, const std::string& fontName,
                             float fontSize) {
    TextField* field = create();
    field->label_->setFontName(fontName);
    // The label is set up directly, and setPlaceHolder then refreshes the field once with the
    // right font.
    field->label_->setFontSize(fontSize);
    field->setPlaceHolder(placeholder);
    return field;
}

TextField* TextField::getFocusedField() {
    return focusedField;
}

void TextField::refreshLabel() {
    if (text_.empty()) {
        label_->setTextColor(placeholderColor_);
        label_->setString(placeholder_);
    } else {
        label_->setTextColor(textColor_);
        // One star per code point, so a character of three bytes does not show as three stars.
        label_->setString(password_ ? std::string(countCodePoints(text_), '*') : text_);
    }
    label_->setAnchorPoint(Vec2());
    label_->setPosition(Vec2());
    // The field is always as large as its label, so a size set by hand lasts only until the next
    // refresh.
    setContentSize(label_->getContentSize());
}

void TextField::notify(TextFieldEventType type) {
    if (eventCallback_) {
        // The call runs on a copy, so a listener that replaces the field's callback does not
        // destroy the function while it runs.
        EventCallback callback = eventCallback_;
        callback(this, type);
    }
}

void TextField::setString(const std::string& text) {
    text_ = text;
    // Only the byte limit applies here; maxLength_ limits typed input alone. With a limit of 2,
    // the bytes 61 C3 A9 start at end = 2, which is a continuation byte, so end steps back to 1
    // and just the first letter stays.
    if (maxBytes_ > 0 && text_.size() > static_cast<std::size_t>(maxBytes_)) {
        std::size_t end = static_cast<std::size_t>(maxBytes_);
        // Back to the start of the character the limit falls in.
        while (end > 0 && (static_cast<unsigned char>(text_[end]) & 0xC0) == 0x80)
            --end;
        text_.erase(end);
    }
    refreshLabel();
}

void TextField::setPlaceHolder(const std::string& placeholder) {
    placeholder_ = placeholder;
    refreshLabel();
}

void TextField::setPlaceHolderColor(const Color4B& color) {
    placeholderColor_ = color;
    refreshLabel();
}

void TextField::setTextColor(const Color4B& color) {
    textColor_ = color;
    refreshLabel();
}

void TextField::setFontName(const std::string& fontName) {
    label_->setFontName(fontName);
    refreshLabel();
}

void TextField::setFontSize(float size) {
    label_->setFontSize(size);
    refreshLabel();
}

void TextField::setPasswordEnabled(bool enabled) {
    password_ = enabled;
    refreshLabel();
}

void TextField::setMaxBytes(int bytes) {
    maxBytes_ = bytes;
    // Setting the text to itself reuses the cut and refresh in setString. A text that already fits
    // is left untouched.
    if (maxBytes_ > 0 && text_.size() > static_cast<std::size_t>(maxBytes_))
        setString(text_);
}

void TextField::attachWithIME() {
    if (focusedField == this)
        return;
    // The former field loses the focus and sends its event before the new one takes over, so its
    // listener sees no focused field.
    if (focusedField)
        focusedField->detachWithIME();
    focusedField = this;
    notify(TextFieldEventType::AttachWithIME);
}

void TextField::detachWithIME() {
    if (focusedField != this)
        return;
    // Cleared before the event, so isAttached is already false inside the listener.
    focusedField = nullptr;
    notify(TextFieldEventType::DetachWithIME);
}

void TextField::insertText(const std::string& text) {
    if (!isAttached() || text.empty())
        return;
    std::string accepted;
    std::size_t length = countCodePoints(text_);
    // Takes one whole character per turn, bytes i up to next, and stops at the first that breaks a
    // limit, even if a shorter one follows. With 3 bytes held and a limit of 4, a character of 2
    // bytes makes 5 and is refused.
    for (std::size_t i = 0; i < text.size();) {
        std::size_t next = i + 1;
        while (next < text.size() && (static_cast<unsigned char>(text[next]) & 0xC0) == 0x80)
            ++next;
        if (maxLength_ > 0 && length >= static_cast<std::size_t>(maxLength_))
            break;
        if (maxBytes_ > 0 &&
            text_.size() + accepted.size() + (next - i) > static_cast<std::size_t>(maxBytes_))
            break;
        accepted.append(text, i, next - i);
        ++length;
        i = next;
    }
    // Input refused in full changes nothing and sends no event.
    if (accepted.empty())
        return;
    text_ += accepted;
    refreshLabel();
    notify(TextFieldEventType::InsertText);
}

void TextField::deleteBackward() {
    if (!isAttached() || text_.empty())
        return;
    // Steps back over continuation bytes to the lead byte, so a character of several bytes goes in
    // one piece: for 61 C3 A9, end moves from 2 to 1 and one byte is left.
    std::size_t end = text_.size() - 1;
    while (end > 0 && (static_cast<unsigned char>(text_[end]) & 0xC0) == 0x80)
        --end;
    text_.erase(end);
    refreshLabel();
    notify(TextFieldEventType::DeleteBackward);
}

void TextField::onReleasedInside() {
    attachWithIME();
}

void TextField::onExit() {
    // A field leaving the stage gives up the focus, or it would go on receiving typed input.
    detachWithIME();
    Widget::onExit();
}

void TextField::draw(Renderer& renderer, const DrawContext& context) {
    // The label is not a child (it is not cloned or found by name); it draws in this space.
    label_->visit(renderer, context);
}

Widget* TextField::createCloneInstance() const {
    return TextField::create();
}

void TextField::copySpecialProperties(const Widget& model) {
    const auto& other = static_cast<const TextField&>(model);
    // The label itself stays the copy's own; only its font is taken over. The listener and the
    // focus are not copied.
    label_->setFontName(other.label_->getFontName());
    label_->setFontSize(other.label_->getFontSize());
    text_ = other.text_;
    placeholder_ = other.placeholder_;
    textColor_ = other.textColor_;
    placeholderColor_ = other.placeholderColor_;
    maxLength_ = other.maxLength_;
    maxBytes_ = other.maxBytes_;
    password_ = other.password_;
    refreshLabel();
}

}  // namespace ui
}  // namespace engine
