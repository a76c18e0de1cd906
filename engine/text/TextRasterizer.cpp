#include "engine/text/TextRasterizer.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <set>
#include <tuple>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/Texture.h"
#include "engine/text/TextLimits.h"
#include "engine/text/internal/FontLibrary.h"

namespace engine {
namespace TextRasterizer {
namespace {

// Straight-alpha RGBA pixels with their size.
struct Bitmap {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;
};

// Open fonts, kept for the program's life and closed at exit.
class FontStore {
  public:
    ~FontStore() {
        for (auto& entry : fonts_)
            TTF_CloseFont(entry.second);
        if (initialised_)
            TTF_Quit();
    }

    void closeAll() {
        for (auto& entry : fonts_)
            TTF_CloseFont(entry.second);
        fonts_.clear();
    }

    TTF_Font* get(const std::string& fontName, int pointSize, int outline) {
        std::string path = FontLibrary::resolveFontPath(fontName);
        if (path.empty()) {
            if (reported_.insert(fontName).second)
                logf("text: no font file for %s", fontName.c_str());
            return nullptr;
        }
        auto key = std::make_tuple(path, pointSize, outline);
        auto found = fonts_.find(key);
        if (found != fonts_.end())
            return found->second;
        if (!initialised_) {
            if (TTF_Init() != 0) {
                logf("text: cannot start the font renderer (%s)", TTF_GetError());
                return nullptr;
            }
            initialised_ = true;
        }
        TTF_Font* font = TTF_OpenFont(path.c_str(), pointSize);
        if (!font) {
            if (reported_.insert(path).second)
                logf("text: cannot open font %s (%s)", path.c_str(), TTF_GetError());
            return nullptr;
        }
        if (outline > 0)
            TTF_SetFontOutline(font, outline);
        fonts_[key] = font;
        return font;
    }

  private:
    bool initialised_ = false;
    std::map<std::tuple<std::string, int, int>, TTF_Font*> fonts_;
    std::set<std::string> reported_;
};

FontStore& fontStore() {
    static FontStore store;
    return store;
}

// The glyphs in `out`; with `pixels` false only their size (out.pixels stays empty).
bool renderGlyphs(TTF_Font* font, const std::string& text, const Color4B& color, Bitmap& out,
                  bool pixels) {
    SDL_Color sdlColor{color.r, color.g, color.b, 255};
    SDL_Surface* rendered = TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), sdlColor, 0);
    if (!rendered)
        return false;
    if (!pixels) {
        out.width = rendered->w;
        out.height = rendered->h;
        SDL_FreeSurface(rendered);
        return true;
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(rendered);
    if (!rgba)
        return false;
    out.width = rgba->w;
    out.height = rgba->h;
    out.pixels.assign(static_cast<std::size_t>(out.width) * out.height * 4, 0);
    const auto* source = static_cast<const std::uint8_t*>(rgba->pixels);
    for (int row = 0; row < out.height; ++row) {
        std::memcpy(&out.pixels[static_cast<std::size_t>(row) * out.width * 4],
                    source + row * rgba->pitch, static_cast<std::size_t>(out.width) * 4);
    }
    SDL_FreeSurface(rgba);
    // The colour's alpha scales the glyph coverage.
    for (std::size_t i = 3; color.a != 255 && i < out.pixels.size(); i += 4) {
        out.pixels[i] = static_cast<std::uint8_t>(out.pixels[i] * color.a / 255);
    }
    return true;
}

// Draws `layer` over `canvas` at (x, y) pixels, straight alpha "over", in integers: most pixels
// of a text are fully transparent or land on transparent canvas, and only the edges where two
// layers overlap need a division.
void blendOver(Bitmap& canvas, const Bitmap& layer, int x, int y) {
    const int firstRow = std::max(0, -y);
    const int lastRow = std::min(layer.height, canvas.height - y);
    const int firstCol = std::max(0, -x);
    const int lastCol = std::min(layer.width, canvas.width - x);
    for (int row = firstRow; row < lastRow; ++row) {
        const std::uint8_t* src =
            &layer.pixels[(static_cast<std::size_t>(row) * layer.width + firstCol) * 4];
        std::uint8_t* dst =
            &canvas.pixels[(static_cast<std::size_t>(row + y) * canvas.width + firstCol + x) * 4];
        for (int col = firstCol; col < lastCol; ++col, src += 4, dst += 4) {
            const std::uint32_t sa = src[3];
            if (sa == 0)
                continue;
            const std::uint32_t da = dst[3];
            if (sa == 255 || da == 0) {
                std::memcpy(dst, src, 4);
                continue;
            }
            // In units of 1/255 squared: the source's weight, the canvas's weight under it, and
            // their sum (the result's alpha); channels are the weighted mean, rounded.
            const std::uint32_t weightSrc = sa * 255;
            const std::uint32_t weightDst = da * (255 - sa);
            const std::uint32_t total = weightSrc + weightDst;
            for (int c = 0; c < 3; ++c) {
                const std::uint32_t sum = src[c] * weightSrc + dst[c] * weightDst;
                dst[c] = static_cast<std::uint8_t>((2 * sum + total) / (2 * total));
            }
            dst[3] = static_cast<std::uint8_t>((total + 127) / 255);
        }
    }
}

// The largest sizes drawn, in points; larger ones (bad data) are held to them, so that a text
// never asks for more memory than a few screens.
constexpr float kMaxPointSize = 512.0f;
constexpr int kMaxOutline = 64;
constexpr float kMaxShadowOffset = 512.0f;

// Rounds into [low, high]; NaN gives `low`.
int roundInto(float value, float low, float high) {
    if (!(value >= low))
        return static_cast<int>(low);
    return static_cast<int>(std::lround(std::min(value, high)));
}

// The start of a refused text, enough to find it.
std::string excerpt(const std::string& text) {
    std::string start = text.substr(0, 24);
    std::replace(start.begin(), start.end(), '\n', ' ');
    return start;
}

// Checks a text against what the font library can lay out and the largest text picture (with
// `margin` pixels of outline and shadow around it), measuring line by line (in time growing
// with the text) before anything is drawn.
bool fitsTheRenderer(TTF_Font* font, const std::string& text, int marginX, int marginY) {
    if (text.size() > kMaxTextBytes) {
        logf("text: \"%s...\" has %zu bytes, more than the %zu that can be drawn; not drawn",
             excerpt(text).c_str(), text.size(), kMaxTextBytes);
        return false;
    }
    const int lines = countTextLines(text.data(), text.size());
    if (lines > kMaxTextLines) {
        logf("text: \"%s...\" has %d lines, more than the %d that can be drawn; not drawn",
             excerpt(text).c_str(), lines, kMaxTextLines);
        return false;
    }
    long long width = 0;
    std::size_t begin = 0;
    while (begin <= text.size()) {
        std::size_t end = text.find('\n', begin);
        if (end == std::string::npos)
            end = text.size();
        int lineWidth = 0;
        int lineHeight = 0;
        if (end > begin && TTF_SizeUTF8(font, text.substr(begin, end - begin).c_str(), &lineWidth,
                                        &lineHeight) == 0) {
            width = std::max<long long>(width, lineWidth);
        }
        begin = end + 1;
    }
    width += marginX;
    const long long height =
        static_cast<long long>(lines) * std::max(TTF_FontLineSkip(font), TTF_FontHeight(font)) +
        marginY;
    if (width > kMaxTextPictureSide || height > kMaxTextPictureSide ||
        width * height > kMaxTextPicturePixels) {
        logf("text: \"%s...\" would be %lld x %lld pixels, more than a picture may be; not drawn",
             excerpt(text).c_str(), width, height);
        return false;
    }
    return true;
}

// The picture of the text in `out`; with `pixels` false only its size, worked out from the same
// glyphs without blending the layers (what a run that draws nothing needs).
bool compose(const TextStyle& style, const std::string& text, Bitmap& out, bool pixels) {
    if (text.empty())
        return false;
    const int pointSize = roundInto(style.fontSize, 1.0f, kMaxPointSize);
    TTF_Font* font = fontStore().get(style.fontName, pointSize, 0);
    // The outline grows the picture on every side, the shadow by its offset.
    int marginX = 2 * std::clamp(style.outlineSize, 0, kMaxOutline);
    int marginY = marginX;
    if (style.shadow) {
        marginX += std::abs(roundInto(style.shadowOffset.x, -kMaxShadowOffset, kMaxShadowOffset));
        marginY += std::abs(roundInto(style.shadowOffset.y, -kMaxShadowOffset, kMaxShadowOffset));
    }
    if (!font || !fitsTheRenderer(font, text, marginX, marginY))
        return false;
    Bitmap body;
    if (!renderGlyphs(font, text, style.color, body, pixels))
        return false;

    // The outline grows the text by its size on every side; the body sits inside it.
    Bitmap outline;
    const int border = std::clamp(style.outlineSize, 0, kMaxOutline);
    if (border > 0) {
        TTF_Font* outlined = fontStore().get(style.fontName, pointSize, border);
        if (!outlined || !renderGlyphs(outlined, text, style.outlineColor, outline, pixels))
            return false;
    }
    // Pixel rows grow downwards, the offset's y grows upwards.
    const int dx = roundInto(style.shadowOffset.x, -kMaxShadowOffset, kMaxShadowOffset);
    const int dy = roundInto(-style.shadowOffset.y, -kMaxShadowOffset, kMaxShadowOffset);
    if (!pixels) {
        out.width = body.width + 2 * border + (style.shadow ? std::abs(dx) : 0);
        out.height = body.height + 2 * border + (style.shadow ? std::abs(dy) : 0);
        return true;
    }
    Bitmap shape;
    shape.width = body.width + 2 * border;
    shape.height = body.height + 2 * border;
    shape.pixels.assign(static_cast<std::size_t>(shape.width) * shape.height * 4, 0);
    if (border > 0)
        blendOver(shape, outline, 0, 0);
    blendOver(shape, body, border, border);

    if (!style.shadow) {
        out = std::move(shape);
        return true;
    }
    Bitmap shadow = shape;
    for (std::size_t i = 0; i < shadow.pixels.size(); i += 4) {
        shadow.pixels[i] = style.shadowColor.r;
        shadow.pixels[i + 1] = style.shadowColor.g;
        shadow.pixels[i + 2] = style.shadowColor.b;
        shadow.pixels[i + 3] =
            static_cast<std::uint8_t>(shadow.pixels[i + 3] * style.shadowColor.a / 255);
    }
    out.width = shape.width + std::abs(dx);
    out.height = shape.height + std::abs(dy);
    out.pixels.assign(static_cast<std::size_t>(out.width) * out.height * 4, 0);
    const int shapeX = dx < 0 ? -dx : 0;
    const int shapeY = dy < 0 ? -dy : 0;
    blendOver(out, shadow, shapeX + dx, shapeY + dy);
    blendOver(out, shape, shapeX, shapeY);
    return true;
}

}  // namespace

Texture* render(const TextStyle& style, const std::string& text) {
    Bitmap bitmap;
    if (!compose(style, text, bitmap, true))
        return nullptr;
    Texture* texture =
        Texture::createWithPixels(bitmap.width, bitmap.height, std::move(bitmap.pixels));
    if (texture)
        texture->setSourceName("text");
    return texture;
}

Size measure(const TextStyle& style, const std::string& text) {
    Bitmap bitmap;
    if (!compose(style, text, bitmap, false))
        return Size();
    return Size(static_cast<float>(bitmap.width), static_cast<float>(bitmap.height));
}

void closeFonts() {
    fontStore().closeAll();
}

}  // namespace TextRasterizer
}  // namespace engine
