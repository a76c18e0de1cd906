// Texts drawn offscreen: the shadow is the text's own shape in the shadow colour, laid under the
// text, and the layers are blended as straight-alpha "over".
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/RefPtr.h"
#include "engine/io/FileUtils.h"
#include "engine/render/Texture.h"
#include "engine/text/TextRasterizer.h"
#include "tests/support/EngineFixture.h"

namespace {

// A copy of a rendered texture: four bytes per pixel in the order red, green, blue, alpha, top row
// first. It stays 0 x 0 when nothing was rendered.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;
};

Picture render(const engine::TextStyle& style, const std::string& text) {
    engine::RefPtr<engine::Texture> texture(engine::TextRasterizer::render(style, text));
    Picture picture;
    if (texture) {
        picture.width = texture->getWidth();
        picture.height = texture->getHeight();
        picture.pixels = texture->getPixels();
    }
    return picture;
}

// The blend worked out in real numbers, rounded once: what every integer shortcut must match to
// within one step per channel.
void blendInRealNumbers(Picture& canvas, const Picture& layer, int x, int y) {
    for (int row = 0; row < layer.height; ++row) {
        for (int col = 0; col < layer.width; ++col) {
            int cx = col + x, cy = row + y;
            // Layer pixels that fall outside the canvas are dropped, so x and y may be negative.
            if (cx < 0 || cy < 0 || cx >= canvas.width || cy >= canvas.height)
                continue;
            const std::uint8_t* src = &layer.pixels[(row * layer.width + col) * 4];
            std::uint8_t* dst = &canvas.pixels[(cy * canvas.width + cx) * 4];
            double sa = src[3] / 255.0, da = dst[3] / 255.0;
            // Colours are stored without alpha multiplied in, so each is weighted by its alpha and
            // the sum divided by the resulting alpha. A 200 at alpha 128 over an opaque 100 gives
            // 200 x 0.502 + 100 x 0.498, which rounds to 150.
            double oa = sa + da * (1.0 - sa);
            // Both pixels are fully clear here, and going on would divide by zero.
            if (oa <= 0.0)
                continue;
            for (int c = 0; c < 3; ++c)
                dst[c] = static_cast<std::uint8_t>(
                    std::lround((src[c] * sa + dst[c] * da * (1.0 - sa)) / oa));
            dst[3] = static_cast<std::uint8_t>(std::lround(oa * 255.0));
        }
    }
}

class TextRasterizerTest : public EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        engine::FileUtils::getInstance().setSearchPaths({"Font"});
    }
};

TEST_F(TextRasterizerTest, AShadowedTextIsItsShadowThenItselfBlendedOver) {
    struct Case {
        engine::Color4B color;
        engine::Color4B shadow;
        engine::Vec2 offset;
    };
    // The offsets push the shadow right and down, left and up, right and up, and straight down, so
    // the picture has to grow on different sides. The alphas mix opaque and translucent texts and
    // shadows.
    const Case cases[] = {
        {{250, 220, 40, 255}, {0, 0, 0, 128}, {3, -2}},
        {{250, 220, 40, 200}, {20, 60, 200, 255}, {-4, 5}},
        {{10, 240, 120, 90}, {200, 10, 10, 160}, {1, 1}},
        {{255, 255, 255, 255}, {0, 0, 0, 255}, {0, -6}},
    };
    for (const Case& c : cases) {
        engine::TextStyle style;
        style.fontName = "DFFN_Y8.TTC";
        style.fontSize = 30;
        style.color = c.color;
        const std::string text = "Floor 128\nWg";
        Picture body = render(style, text);
        ASSERT_GT(body.width, 0);

        style.shadow = true;
        style.shadowColor = c.shadow;
        style.shadowOffset = c.offset;
        Picture drawn = render(style, text);

        // Pixel rows grow downwards, the offset's y upwards.
        const int dx = static_cast<int>(std::lround(c.offset.x));
        const int dy = static_cast<int>(std::lround(-c.offset.y));
        Picture shadow = body;
        for (std::size_t i = 0; i < shadow.pixels.size(); i += 4) {
            shadow.pixels[i] = c.shadow.r;
            shadow.pixels[i + 1] = c.shadow.g;
            shadow.pixels[i + 2] = c.shadow.b;
            // The body's alpha already includes that of the text colour, so the shadow is scaled
            // by both. In the third case a fully covered pixel has 90, which becomes 90 x 160 /
            // 255 = 56 with the fraction dropped.
            shadow.pixels[i + 3] =
                static_cast<std::uint8_t>(shadow.pixels[i + 3] * c.shadow.a / 255);
        }
        Picture expected;
        expected.width = body.width + std::abs(dx);
        expected.height = body.height + std::abs(dy);
        expected.pixels.assign(static_cast<std::size_t>(expected.width) * expected.height * 4, 0);
        // Whichever layer lies further left or up starts at 0. Offset (-4, 5) gives dx -4 and dy
        // -5, so the body moves to (4, 5) and the shadow to (0, 0); offset (3, -2) leaves the body
        // at (0, 0) and puts the shadow at (3, 2).
        const int bodyX = dx < 0 ? -dx : 0;
        const int bodyY = dy < 0 ? -dy : 0;
        blendInRealNumbers(expected, shadow, bodyX + dx, bodyY + dy);
        blendInRealNumbers(expected, body, bodyX, bodyY);

        // The loop below indexes both pictures with one counter, so the test has to stop here if
        // their sizes differ.
        ASSERT_EQ(drawn.width, expected.width);
        ASSERT_EQ(drawn.height, expected.height);
        int worst = 0;
        std::size_t overlapping = 0;
        for (std::size_t i = 0; i < drawn.pixels.size(); ++i) {
            worst = std::max(worst, std::abs(drawn.pixels[i] - expected.pixels[i]));
            if (i % 4 == 3 && expected.pixels[i] > 0 && expected.pixels[i] < 255)
                ++overlapping;
        }
        EXPECT_LE(worst, 1) << "colour " << int(c.color.a) << ", shadow " << int(c.shadow.a);
        EXPECT_GT(overlapping, 0u);  // the case did blend partly covered pixels
    }
}

TEST_F(TextRasterizerTest, AnOutlineSurroundsTheTextWhichStaysOnTop) {
    engine::TextStyle style;
    style.fontName = "DFFN_Y8.TTC";
    style.fontSize = 30;
    style.color = {250, 220, 40, 255};
    Picture body = render(style, "H");
    style.outlineSize = 3;
    style.outlineColor = {20, 60, 200, 255};
    Picture outlined = render(style, "H");
    ASSERT_EQ(outlined.width, body.width + 6);
    ASSERT_EQ(outlined.height, body.height + 6);
    int opaqueBody = 0;
    for (int row = 0; row < body.height; ++row) {
        for (int col = 0; col < body.width; ++col) {
            const std::uint8_t* b = &body.pixels[(row * body.width + col) * 4];
            // The outline adds 3 pixels on each side, so body pixel (col, row) lies at (col + 3,
            // row + 3) in the outlined picture.
            const std::uint8_t* o = &outlined.pixels[((row + 3) * outlined.width + col + 3) * 4];
            // Partly covered edge pixels let the outline show through, so only fully opaque ones
            // must keep the exact text colour.
            if (b[3] != 255)
                continue;
            ++opaqueBody;
            EXPECT_EQ(o[0], 250);
            EXPECT_EQ(o[1], 220);
            EXPECT_EQ(o[2], 40);
            EXPECT_EQ(o[3], 255);
        }
    }
    // Keeps the test from passing merely because the loop skipped every pixel.
    EXPECT_GT(opaqueBody, 20);
    // The corner pixels are beyond the outline's reach and stay clear.
    EXPECT_EQ(outlined.pixels[3], 0);
}

}  // namespace
