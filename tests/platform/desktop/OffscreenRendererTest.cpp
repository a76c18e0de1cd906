/*
 * Draws small scenes with the offscreen renderer and checks single pixels of the result, which
 * covers placement, blending, clipping, texture upload and PNG output. A test adds nodes to an
 * empty scene and calls drawFrame, which runs one director loop and copies the picture into the
 * fixture. Colours are then looked up by frame pixel (at) or by design point (atDesign). Both
 * lookups read that last copy, so a change to the scene shows only after another drawFrame. The
 * renderer is kept between frames of the same size, and the texture test relies on this when it
 * counts uploads.
 */
#include "platform/desktop/OffscreenRenderer.h"

#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "engine/app/View.h"
#include "engine/scene/Director.h"
#include "tests/platform/desktop/QuadNode.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/LogCapture.h"

namespace {

using engine::Color4B;
using engine::Rect;
using engine::Size;
using engine::Vec2;

// No channel is zero and no two are equal, so a cleared pixel can be told from a black bar and
// swapped channels would show.
constexpr Color4B kClear{20, 40, 60, 255};
constexpr Color4B kBlack{0, 0, 0, 255};
constexpr Color4B kWhite{255, 255, 255, 255};
constexpr Color4B kRed{255, 0, 0, 255};
constexpr Color4B kBlue{0, 0, 255, 255};

// The differences are taken as int, so 10 - 12 is -2 and does not wrap. The tolerance absorbs
// rounding in the blending: an exact 137.96 may come out as 137 or 138.
bool near(const Color4B& a, const Color4B& b, int tolerance = 2) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance && std::abs(a.a - b.a) <= tolerance;
}

::testing::AssertionResult colourIs(const Color4B& actual, const Color4B& expected) {
    if (near(actual, expected))
        return ::testing::AssertionSuccess();
    // Without the int casts the stream would print byte channels as characters.
    return ::testing::AssertionFailure()
           << "pixel is (" << int(actual.r) << "," << int(actual.g) << "," << int(actual.b) << ","
           << int(actual.a) << "), expected (" << int(expected.r) << "," << int(expected.g) << ","
           << int(expected.b) << "," << int(expected.a) << ")";
}

// A picture of one 16 x 16 block per colour, left to right. (SDL's software renderer may
// sample up to one texel off, so one-pixel pictures would not show the mapping.)
engine::Texture* stripe(std::initializer_list<Color4B> columns) {
    constexpr int kBlock = 16;
    int width = static_cast<int>(columns.size()) * kBlock;
    std::vector<std::uint8_t> rgba;
    // Pixels go in row by row from the top, so the whole run of colours is repeated in each of the
    // 16 rows. Two colours give a 32 x 16 picture of 2048 bytes.
    for (int y = 0; y < kBlock; ++y) {
        for (const Color4B& c : columns) {
            for (int x = 0; x < kBlock; ++x)
                rgba.insert(rgba.end(), {c.r, c.g, c.b, c.a});
        }
    }
    return engine::Texture::createWithPixels(width, kBlock, rgba);
}

// A 32 x 32 picture of four 16 x 16 blocks.
engine::Texture* blocks(Color4B topLeft, Color4B topRight, Color4B bottomLeft,
                        Color4B bottomRight) {
    std::vector<std::uint8_t> rgba;
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            const Color4B& c =
                y < 16 ? (x < 16 ? topLeft : topRight) : (x < 16 ? bottomLeft : bottomRight);
            rgba.insert(rgba.end(), {c.r, c.g, c.b, c.a});
        }
    }
    return engine::Texture::createWithPixels(32, 32, rgba);
}

// Owns the renderer and the last picture read from it. The director gets only a plain pointer to
// the renderer, which is why the order in TearDown matters.
class OffscreenRendererTest : public EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        scene_ = runEmptyScene();
        engine::Director::getInstance().setClearColor(kClear);
    }
    void TearDown() override {
        // The director must let go of the renderer before it is destroyed, or it would keep a
        // dangling pointer while the base fixture shuts down.
        engine::Director::getInstance().setRenderer(nullptr);
        renderer_.reset();
        EngineFixture::TearDown();
    }

    // Draws one frame into a picture of the given frame size.
    void drawFrame(int width = 640, int height = 1136) {
        engine::Director& director = engine::Director::getInstance();
        engine::View* view = director.getView();
        // A new renderer is made only for the first frame or a new size. Making one every time
        // would discard its uploaded textures between frames.
        if (!renderer_ || width != width_ || height != height_) {
            view->setFrameSize(Size(width, height));
            renderer_ = OffscreenRenderer::create(width, height);
            // A failed ASSERT leaves only drawFrame, not the test that called it, so later lookups
            // would then read an old or empty picture.
            ASSERT_NE(renderer_, nullptr);
            renderer_->setView(view);
            director.setRenderer(renderer_.get());
            width_ = width;
            height_ = height;
        }
        director.mainLoop(1.0f / 60.0f);
        pixels_ = renderer_->readPixels();
        ASSERT_EQ(pixels_.size(), static_cast<std::size_t>(width * height * 4));
    }

    // The pixel at frame pixel (x, y), origin top left.
    Color4B at(int x, int y) const {
        // Four bytes per pixel, rows from the top: in a 640 wide frame, (2, 1) starts at byte (640
        // + 2) * 4 = 2568. There is no bounds check, so callers must keep x and y inside the
        // frame.
        const std::uint8_t* p = &pixels_[(static_cast<std::size_t>(y) * width_ + x) * 4];
        return Color4B{p[0], p[1], p[2], p[3]};
    }
    // The pixel showing design point (x, y).
    Color4B atDesign(float x, float y) const {
        engine::View* view = engine::Director::getInstance().getView();
        const Rect& viewport = view->getViewport();
        // Adds the bar to the scaled design position and turns y over, as design y grows upwards.
        // In an 800 x 1136 frame, design (105, 255) is pixel (80 + 105, 1136 - 255) = (185, 881).
        // Design y 0 would give the row just below the picture, so probes stay above it.
        float px = viewport.origin.x + x * view->getScaleX();
        float py = viewport.origin.y + (1136.0f - y) * view->getScaleY();
        return at(static_cast<int>(px), static_cast<int>(py));
    }

    // The rectangle's origin becomes the node's position, so once a test moves the anchor to the
    // middle, that origin is the centre and no longer a corner. Without a parent the quad goes
    // straight into the scene; without a texture the tests expect plain white.
    QuadNode* addQuad(const Rect& rect, engine::Texture* texture = nullptr,
                      engine::Node* parent = nullptr) {
        QuadNode* node = QuadNode::create(rect.size, texture);
        node->setPosition(rect.origin);
        (parent ? parent : scene_)->addChild(node);
        return node;
    }

    engine::Scene* scene_ = nullptr;
    std::unique_ptr<OffscreenRenderer> renderer_;
    std::vector<std::uint8_t> pixels_;
    int width_ = 0;
    int height_ = 0;
};

// One frame size and where the 640 x 1136 design area must land in it. For a width of 800, (800 -
// 640) / 2 = 80 pixels are left on each side, so the area runs from 80 to 720.
struct LetterboxCase {
    int width;
    int height;
    // The design area in frame pixels: left, top, right, bottom (exclusive).
    int left, top, right, bottom;
};

class LetterboxTest : public OffscreenRendererTest,
                      public ::testing::WithParamInterface<LetterboxCase> {};

TEST_P(LetterboxTest, BarsAreBlackAndTheDesignAreaIsCleared) {
    const LetterboxCase& c = GetParam();
    // Even a quad far larger than the screen stays out of the bars.
    addQuad(Rect(-2000, -2000, 5000, 5000))->setOpacity(128);
    drawFrame(c.width, c.height);
    // Each channel is clear + (255 - clear) * 128 / 255, so red is 20 + 235 * 0.502 = 138.
    // Blending the quad twice, or over an uncleared frame, would miss these values.
    Color4B inside{138, 148, 158, 255};  // white at half opacity over the clear colour
    // Probing at the middle of each side tests one edge at a time, with the last pixel inside and
    // the first one outside.
    int midX = (c.left + c.right) / 2;
    int midY = (c.top + c.bottom) / 2;
    EXPECT_TRUE(colourIs(at(c.left, midY), inside));
    EXPECT_TRUE(colourIs(at(c.right - 1, midY), inside));
    EXPECT_TRUE(colourIs(at(midX, c.top), inside));
    EXPECT_TRUE(colourIs(at(midX, c.bottom - 1), inside));
    // Where there is no bar on a side, the pixel beyond the edge lies outside the frame and must
    // not be read.
    if (c.left > 0) {
        EXPECT_TRUE(colourIs(at(c.left - 1, midY), kBlack));
    }
    if (c.right < c.width) {
        EXPECT_TRUE(colourIs(at(c.right, midY), kBlack));
    }
    if (c.top > 0) {
        EXPECT_TRUE(colourIs(at(midX, c.top - 1), kBlack));
    }
    if (c.bottom < c.height) {
        EXPECT_TRUE(colourIs(at(midX, c.bottom), kBlack));
    }
}

// In turn: an exact fit, bars at the sides, bars above and below, an exact fit at half scale, and
// side bars as wide as half the design area.
INSTANTIATE_TEST_SUITE_P(FrameSizes, LetterboxTest,
                         ::testing::Values(LetterboxCase{640, 1136, 0, 0, 640, 1136},
                                           LetterboxCase{800, 1136, 80, 0, 720, 1136},
                                           LetterboxCase{640, 1200, 0, 32, 640, 1168},
                                           LetterboxCase{320, 568, 0, 0, 320, 568},
                                           LetterboxCase{1280, 1136, 320, 0, 960, 1136}));

TEST_F(OffscreenRendererTest, QuadLandsWherePositionAnchorAndScaleSay) {
    QuadNode* node = addQuad(Rect(200, 300, 100, 50));
    // With the anchor in the middle, (200, 300) is the centre and scaling spreads from there: 100
    // x 50 doubled reaches 100 points left and right and 50 up and down. The probes lie 5 points
    // to either side of those edges.
    node->setAnchorPoint(Vec2(0.5f, 0.5f));
    node->setScale(2.0f);
    node->setColor(engine::Color3B(255, 0, 0));
    drawFrame(800, 1136);
    // Covers design x 100..300 and y 250..350; design y grows upwards.
    EXPECT_TRUE(colourIs(atDesign(105, 255), kRed));
    EXPECT_TRUE(colourIs(atDesign(295, 345), kRed));
    EXPECT_TRUE(colourIs(atDesign(95, 300), kClear));
    EXPECT_TRUE(colourIs(atDesign(305, 300), kClear));
    EXPECT_TRUE(colourIs(atDesign(200, 245), kClear));
    EXPECT_TRUE(colourIs(atDesign(200, 355), kClear));
}

struct Probe {
    Vec2 offset;  // from the node's centre, in design points
    Color4B expected;
};

// Scale and clockwise rotation in degrees, with the colours expected around the centre afterwards.
struct TurnCase {
    float scaleX;
    float scaleY;
    float rotation;
    std::vector<Probe> probes;
};

TEST_F(OffscreenRendererTest, MirroringAndRotationMoveThePicture) {
    // A 200 x 100 node centred on (320, 568) showing red and blue on top, green and yellow
    // below.
    const Color4B green{0, 255, 0, 255};
    const Color4B yellow{255, 255, 0, 255};
    // Each 16 x 16 block is stretched to 100 x 50 points, so offsets of 60 and 25 fall well inside
    // one. Turning clockwise by 45 degrees takes (-60, 25) to ((-60 + 25) * 0.707, (60 + 25) *
    // 0.707) = (-24.7, 60.1), which must still be red.
    const std::vector<TurnCase> cases = {
        {1, 1, 0, {{{-60, 25}, kRed}, {{60, 25}, kBlue}, {{-60, -25}, green}, {{60, -25}, yellow}}},
        {-1,
         1,
         0,
         {{{-60, 25}, kBlue}, {{60, 25}, kRed}, {{-60, -25}, yellow}, {{60, -25}, green}}},
        {1,
         -1,
         0,
         {{{-60, 25}, green}, {{60, 25}, yellow}, {{-60, -25}, kRed}, {{60, -25}, kBlue}}},
        {-1,
         -1,
         0,
         {{{-60, 25}, yellow}, {{60, 25}, green}, {{-60, -25}, kBlue}, {{60, -25}, kRed}}},
        // A quarter turn clockwise: the left end goes up, the top edge to the right.
        {1,
         1,
         90,
         {{{-25, 60}, green},
          {{25, 60}, kRed},
          {{-25, -60}, yellow},
          {{25, -60}, kBlue},
          {{-60, 0}, kClear}}},
        // An eighth of a turn: drawn as triangles.
        {1, 1, 45, {{{-24.7f, 60.1f}, kRed}, {{24.7f, -60.1f}, yellow}, {{90, 90}, kClear}}},
    };
    for (const TurnCase& c : cases) {
        // The quad of the case before would otherwise stay underneath and could colour the probes
        // that expect the clear colour.
        scene_->removeAllChildren();
        engine::Texture* picture = blocks(kRed, kBlue, green, yellow);
        QuadNode* node = addQuad(Rect(320, 568, 200, 100), picture);
        node->setAnchorPoint(Vec2(0.5f, 0.5f));
        node->setScaleX(c.scaleX);
        node->setScaleY(c.scaleY);
        node->setRotation(c.rotation);
        drawFrame();
        for (const Probe& probe : c.probes) {
            EXPECT_TRUE(
                colourIs(atDesign(320 + probe.offset.x, 568 + probe.offset.y), probe.expected))
                << "scale " << c.scaleX << "," << c.scaleY << " rotation " << c.rotation
                << " at offset " << probe.offset.x << "," << probe.offset.y;
        }
    }
}

TEST_F(OffscreenRendererTest, TintAndOpacityStayWithTheirQuad) {
    // All four quads share one texture and the changed ones alternate with plain ones in drawing
    // order, so a tint or opacity left set on the texture would show in the next white quad.
    engine::Texture* white = stripe({kWhite});
    QuadNode* tinted = addQuad(Rect(0, 0, 100, 100), white);
    tinted->setColor(engine::Color3B(0, 255, 0));
    tinted->setOpacity(128);
    addQuad(Rect(200, 0, 100, 100), white);
    QuadNode* turned = addQuad(Rect(400, 0, 100, 100), white);
    turned->setRotation(30.0f);
    turned->setColor(engine::Color3B(255, 0, 0));
    addQuad(Rect(0, 200, 100, 100), white);
    drawFrame();
    // Green at 128 of 255 over the clear colour: red 20 * 127 / 255 = 10, green 40 + 215 * 0.502 =
    // 148, blue 60 * 127 / 255 = 30.
    EXPECT_TRUE(colourIs(atDesign(50, 50), Color4B{10, 148, 30, 255}));
    EXPECT_TRUE(colourIs(atDesign(250, 50), kWhite));
    EXPECT_TRUE(colourIs(atDesign(450, 50), kRed));
    EXPECT_TRUE(colourIs(atDesign(50, 250), kWhite));
}

TEST_F(OffscreenRendererTest, OpacityAndColourCascadeToChildren) {
    engine::Node* parent = engine::Node::create();
    scene_->addChild(parent);
    // Opacity and colour are set before the child is added, so the child has to take them over on
    // joining its parent.
    parent->setOpacity(128);
    parent->setColor(engine::Color3B(255, 0, 0));
    addQuad(Rect(0, 0, 100, 100), nullptr, parent);
    engine::Node* plain = engine::Node::create();
    scene_->addChild(plain);
    plain->setOpacity(128);
    // With the cascade off, the parent's half opacity must not reach the child, which is expected
    // in full white.
    plain->setCascadeOpacityEnabled(false);
    addQuad(Rect(200, 0, 100, 100), nullptr, plain);
    drawFrame();
    EXPECT_TRUE(colourIs(atDesign(50, 50), Color4B{137, 20, 30, 255}));
    EXPECT_TRUE(colourIs(atDesign(250, 50), kWhite));
}

TEST_F(OffscreenRendererTest, ClipRectanglesNestAndEndWithTheirNode) {
    // The two clipping nodes have no size and sit at the origin, so they draw nothing themselves
    // and their clip rectangles read as design points.
    QuadNode* outer = addQuad(Rect(0, 0, 0, 0));
    outer->setClip(Rect(100, 100, 200, 200));
    QuadNode* inner = addQuad(Rect(0, 0, 0, 0), nullptr, outer);
    inner->setClip(Rect(150, 150, 200, 200));
    addQuad(Rect(0, 0, 640, 1136), nullptr, inner);
    // Drawn after the clipped subtree: not clipped.
    addQuad(Rect(500, 500, 50, 50));
    drawFrame();
    // The clips span 100 to 300 and 150 to 350 on both axes, leaving 150 to 300. The point at 120
    // is inside the outer clip only and the one at 320 inside the inner clip only, so both must
    // stay clear.
    EXPECT_TRUE(colourIs(atDesign(155, 155), kWhite));
    EXPECT_TRUE(colourIs(atDesign(295, 295), kWhite));
    EXPECT_TRUE(colourIs(atDesign(120, 120), kClear));
    EXPECT_TRUE(colourIs(atDesign(320, 320), kClear));
    EXPECT_TRUE(colourIs(atDesign(525, 525), kWhite));

    // Rectangles that do not overlap leave nothing to draw in.
    inner->setClip(Rect(400, 400, 100, 100));
    drawFrame();
    // One probe lies in each clip alone. An empty overlap must not be taken for "no clip", and the
    // later quad must still be drawn.
    EXPECT_TRUE(colourIs(atDesign(155, 155), kClear));
    EXPECT_TRUE(colourIs(atDesign(450, 450), kClear));
    EXPECT_TRUE(colourIs(atDesign(525, 525), kWhite));
}

TEST_F(OffscreenRendererTest, ChangedPicturesAreUploadedAgainAndIdleOnesDropped) {
    engine::Texture* texture = stripe({kRed});
    QuadNode* node = addQuad(Rect(0, 0, 100, 100), texture);
    drawFrame();
    EXPECT_TRUE(colourIs(atDesign(50, 50), kRed));
    // The node keeps its 100 x 100 size, so the single blue pixel is stretched over all of it.
    texture->replacePixels(1, 1, {0, 0, 255, 255});
    drawFrame();
    EXPECT_TRUE(colourIs(atDesign(50, 50), kBlue));
    // A new size too.
    texture->replacePixels(2, 1, {0, 255, 0, 255, 0, 255, 0, 255});
    drawFrame();
    EXPECT_TRUE(colourIs(atDesign(50, 50), Color4B{0, 255, 0, 255}));
    // Three contents have been drawn, yet one upload remains: new pixels replace the old upload
    // and do not add another.
    EXPECT_EQ(renderer_->getUploadedTextureCount(), 1u);

    // A hidden node is not drawn, so its texture goes unused for more than kTextureIdleFrames and
    // the renderer drops its upload. Showing the node again must upload the texture's own pixels
    // anew.
    node->setVisible(false);
    stepFrames(static_cast<int>(SdlRenderer::kTextureIdleFrames) + 61);
    EXPECT_EQ(renderer_->getUploadedTextureCount(), 0u);
    node->setVisible(true);
    drawFrame();
    EXPECT_TRUE(colourIs(atDesign(50, 50), Color4B{0, 255, 0, 255}));
}

TEST_F(OffscreenRendererTest, ScreenshotIsThePictureAsPng) {
    addQuad(Rect(0, 0, 320, 568), stripe({kRed, kBlue}));
    drawFrame(800, 1136);
    std::string path = dataDir() + "/shot.png";
    ASSERT_TRUE(renderer_->savePng(path));
    SDL_Surface* loaded = IMG_Load(path.c_str());
    ASSERT_NE(loaded, nullptr);
    // The loader may choose another pixel layout; RGBA32 puts the bytes in memory as R, G, B, A on
    // any machine.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    ASSERT_NE(rgba, nullptr);
    EXPECT_EQ(rgba->w, 800);
    EXPECT_EQ(rgba->h, 1136);
    // Columns 79 and 80 lie on either side of the left bar's edge, 200 is in the red half, 400 is
    // the first column past the quad and 799 is in the right bar. Row 0 is above the quad, the
    // other rows cross it.
    for (int y : {0, 600, 1000, 1135}) {
        for (int x : {0, 79, 80, 200, 400, 799}) {
            const auto* p =
                static_cast<const std::uint8_t*>(rgba->pixels) + y * rgba->pitch + x * 4;
            EXPECT_TRUE(colourIs(Color4B{p[0], p[1], p[2], p[3]}, at(x, y))) << x << "," << y;
        }
    }
    SDL_FreeSurface(rgba);

    // The capture starts before the failing save so that it sees the message, which must be logged
    // exactly once.
    LogCapture log;
    EXPECT_FALSE(renderer_->savePng(dataDir() + "/no/such/folder/shot.png"));
    EXPECT_EQ(log.count("render: cannot write the screenshot"), 1u);
}

TEST_F(OffscreenRendererTest, RequestedScreenshotIsWrittenAtTheEndOfTheFrame) {
    // The first frame creates the renderer that the request is made to.
    drawFrame();
    std::string path = dataDir() + "/frame.png";
    renderer_->requestScreenshot(path);
    EXPECT_TRUE(renderer_->hasPendingScreenshot());
    drawFrame();
    EXPECT_FALSE(renderer_->hasPendingScreenshot());
    EXPECT_TRUE(renderer_->isLastScreenshotWritten());
    SDL_Surface* loaded = IMG_Load(path.c_str());
    // A failed load does not end the test here; SDL_FreeSurface accepts null.
    EXPECT_NE(loaded, nullptr);
    SDL_FreeSurface(loaded);
}

}  // namespace
