/*
 * Shows one frame and, while adaptToPicture_ is set, takes its content size from that frame.
 * Loading a picture and switching the mode on both apply the size; outside calls to set it are
 * then turned away.
 */
#include "engine/ui/ImageView.h"

#include "engine/core/Create.h"

namespace engine {
namespace ui {

ImageView* ImageView::create() {
    return initAndAutorelease(new ImageView(), &ImageView::init);
}

ImageView* ImageView::create(const std::string& picture, PictureSource source) {
    ImageView* view = create();
    view->loadTexture(picture, source);
    return view;
}

void ImageView::loadTexture(const std::string& picture, PictureSource source) {
    pictureName_ = picture;
    source_ = source;
    frame_.reset(loadPicture(picture, source));
    if (adaptToPicture_ && frame_)
        Widget::setContentSize(frame_->getOriginalSize());
}

void ImageView::setIgnoreContentAdaptWithSize(bool ignore) {
    // Switching the mode off keeps the current size until setContentSize is called.
    adaptToPicture_ = ignore;
    if (adaptToPicture_ && frame_)
        Widget::setContentSize(frame_->getOriginalSize());
}

void ImageView::setContentSize(const Size& size) {
    // With no frame loaded a size is accepted even in this mode, and the next successful load
    // replaces it.
    if (adaptToPicture_ && frame_)
        return;
    Widget::setContentSize(size);
}

void ImageView::draw(Renderer& renderer, const DrawContext& context) {
    drawFrame(renderer, context, frame_.get(), !isBright());
}

Widget* ImageView::createCloneInstance() const {
    return ImageView::create();
}

void ImageView::copySpecialProperties(const Widget& model) {
    const auto& other = static_cast<const ImageView&>(model);
    frame_ = other.frame_;
    pictureName_ = other.pictureName_;
    source_ = other.source_;
    adaptToPicture_ = other.adaptToPicture_;
}

}  // namespace ui
}  // namespace engine
