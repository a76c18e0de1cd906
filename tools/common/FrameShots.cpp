/*
 * Draws a node tree off screen over a black background and saves it as a PNG; one renderer, given
 * the director's view when the object is created, serves every later picture.
 */
#include "tools/common/FrameShots.h"

#include <cstdio>

#include "engine/render/DrawContext.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "platform/desktop/OffscreenRenderer.h"

std::unique_ptr<FrameShots> FrameShots::create(int iWidth, int iHeight) {
    std::unique_ptr<OffscreenRenderer> poRenderer = OffscreenRenderer::create(iWidth, iHeight);
    if (!poRenderer)
        return nullptr;
    poRenderer->setView(engine::Director::getInstance().getView());
    return std::unique_ptr<FrameShots>(new FrameShots(std::move(poRenderer)));
}

FrameShots::FrameShots(std::unique_ptr<OffscreenRenderer> poRenderer)
    : _poRenderer(std::move(poRenderer)) {}

// Defined here, where OffscreenRenderer is a complete type, because unique_ptr needs that to
// delete it.
FrameShots::~FrameShots() = default;

bool FrameShots::Write(engine::Node* poRoot, const std::string& strFile) {
    _poRenderer->beginFrame(engine::Color4B{0, 0, 0, 255});
    poRoot->visit(*_poRenderer, engine::DrawContext());
    _poRenderer->endFrame();
    return _poRenderer->savePng(strFile);
}

std::string FrameShots::NumberedName(const std::string& strPrefix, int iStep) {
    // The largest int needs 1 + 10 + 4 characters, which with the closing null just fills the 16.
    char szStep[16];
    std::snprintf(szStep, sizeof(szStep), "_%04d.png", iStep);
    return strPrefix + szStep;
}
