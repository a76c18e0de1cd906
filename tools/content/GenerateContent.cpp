// Draws the project's generated art (the logo, the title background and the UI sprite sheets)
// and writes it under a resource directory: PNG pictures and, for each sheet, its JSON frame
// list. Run it after changing the art below; the outputs are committed.
//
//   generate-content RESOURCE_DIR
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/AutoreleasePool.h"
#include "engine/core/RefPtr.h"
#include "engine/io/FileUtils.h"
#include "engine/render/ImageFile.h"
#include "engine/render/Texture.h"
#include "engine/text/TextRasterizer.h"

namespace {

struct Rgba {
    std::uint8_t r, g, b, a;
};

// A straight-alpha canvas with a few shape primitives.
class Canvas {
  public:
    // Every byte starts at 0, which is fully transparent, so whatever a picture leaves undrawn
    // stays see-through in the PNG.
    Canvas(int width, int height)
        : width_(width), height_(height), pixels_(std::size_t(width) * height * 4, 0) {}
    int width() const { return width_; }
    int height() const { return height_; }

    // Lays a colour over the pixel. Stored colours are not multiplied by alpha, so each is
    // weighted by its alpha and the sum divided by the resulting alpha. Coverage scales the source
    // alpha and is clamped to 0..1, so callers may pass a raw edge distance. For example, an
    // opaque 200 at coverage 0.5 over an opaque 100 gives sa 0.5, oa 1 and 200 * 0.5 + 100 * 0.5 =
    // 150.
    void blend(int x, int y, Rgba c, float coverage = 1.0f) {
        // Shapes and text rely on this clipping and may run past the canvas edge.
        if (x < 0 || y < 0 || x >= width_ || y >= height_)
            return;
        std::uint8_t* p = &pixels_[(std::size_t(y) * width_ + x) * 4];
        float sa = c.a / 255.0f * std::clamp(coverage, 0.0f, 1.0f);
        float da = p[3] / 255.0f;
        float oa = sa + da * (1.0f - sa);
        // Source and pixel are both transparent here, and the division below would be by zero.
        if (oa <= 0.0f)
            return;
        const std::uint8_t src[3] = {c.r, c.g, c.b};
        for (int i = 0; i < 3; ++i)
            p[i] = std::uint8_t(std::lround((src[i] * sa + p[i] * da * (1.0f - sa)) / oa));
        p[3] = std::uint8_t(std::lround(oa * 255.0f));
    }

    // Rounded rectangle with soft edges; radius 0 gives a plain rectangle.
    void roundRect(float x0, float y0, float x1, float y1, float radius, Rgba c) {
        for (int y = int(y0); y < int(std::ceil(y1)); ++y) {
            for (int x = int(x0); x < int(std::ceil(x1)); ++x) {
                float px = x + 0.5f, py = y + 0.5f;
                // dx and dy measure how far the pixel centre lies outside the rectangle shrunk by
                // the radius on each side, and are 0 within it. Taking the radius off their length
                // gives the signed distance to the rounded outline, negative inside.
                float dx = std::max({x0 + radius - px, 0.0f, px - (x1 - radius)});
                float dy = std::max({y0 + radius - py, 0.0f, py - (y1 - radius)});
                float distance = std::sqrt(dx * dx + dy * dy) - radius;
                // Coverage fades from 1 to 0 over the one pixel around the outline. With radius 1,
                // a corner pixel has dx = dy = 0.5, so its distance is 0.707 - 1 = -0.293 and its
                // coverage 0.793; a pixel further along the edge has distance -0.5 and is fully
                // covered.
                blend(x, y, c, 0.5f - distance);
            }
        }
    }

    void circle(float cx, float cy, float radius, Rgba c) {
        // With the radius at half the side, the shrunken rectangle becomes the centre point, so
        // the corner formula measures plain distance from the centre.
        roundRect(cx - radius, cy - radius, cx + radius, cy + radius, radius, c);
    }

    // Paints every pixel opaque and so hides whatever was drawn before; call it first.
    void verticalGradient(Rgba top, Rgba bottom) {
        for (int y = 0; y < height_; ++y) {
            // Runs from 0 on the top row to 1 on the bottom row; a canvas one row high takes the
            // top colour instead of dividing by zero. From red 38 to 12 over 142 rows, row 70 has
            // t = 0.496 and gets 25.
            float t = height_ > 1 ? float(y) / float(height_ - 1) : 0.0f;
            Rgba c{std::uint8_t(top.r + (bottom.r - top.r) * t),
                   std::uint8_t(top.g + (bottom.g - top.g) * t),
                   std::uint8_t(top.b + (bottom.b - top.b) * t), 255};
            for (int x = 0; x < width_; ++x)
                blend(x, y, c);
        }
    }

    void text(const std::string& words, float size, Rgba color, Rgba outline, float cx, float cy) {
        engine::TextStyle style;
        style.fontName = "DFFN_Y8.TTC";
        style.fontSize = size;
        style.color = engine::Color4B(color.r, color.g, color.b, color.a);
        style.outlineSize = 2;
        style.outlineColor = engine::Color4B(outline.r, outline.g, outline.b, outline.a);
        engine::Texture* rendered = engine::TextRasterizer::render(style, words);
        // Without a rendered text the words are left out and the rest of the picture is still
        // made.
        if (!rendered)
            return;
        const auto& px = rendered->getPixels();
        // cx and cy are the middle of the rendered box, in whole pixels.
        int left = int(cx) - rendered->getWidth() / 2;
        int top = int(cy) - rendered->getHeight() / 2;
        for (int y = 0; y < rendered->getHeight(); ++y) {
            for (int x = 0; x < rendered->getWidth(); ++x) {
                const std::uint8_t* p = &px[(std::size_t(y) * rendered->getWidth() + x) * 4];
                // Blending, unlike paste, keeps what lies under the transparent parts of the text
                // box.
                blend(left + x, top + y, Rgba{p[0], p[1], p[2], p[3]});
            }
        }
    }

    // Copies another canvas in at (x, y).
    void paste(const Canvas& other, int x, int y) {
        // Overwrites whole rows, alpha included, and checks no bounds: the other canvas must lie
        // entirely inside this one. writeSheet chooses places that meet this.
        for (int row = 0; row < other.height_; ++row) {
            std::copy_n(&other.pixels_[std::size_t(row) * other.width_ * 4],
                        std::size_t(other.width_) * 4,
                        &pixels_[(std::size_t(row + y) * width_ + x) * 4]);
        }
    }

    bool save(const std::string& path) const {
        engine::Texture* texture = engine::Texture::createWithPixels(width_, height_, pixels_);
        bool saved = texture && engine::ImageFile::savePng(*texture, path);
        // Each picture reports its own result; the returned flag travels up to the exit code of
        // main.
        std::printf("%s %s\n", saved ? "wrote" : "FAILED", path.c_str());
        return saved;
    }

  private:
    int width_;
    int height_;
    // Four bytes per pixel in the order r, g, b, a, row by row from the top.
    std::vector<std::uint8_t> pixels_;
};

const Rgba kBone{236, 228, 205, 255};
const Rgba kNight{24, 18, 38, 255};
const Rgba kMoss{92, 168, 72, 255};
const Rgba kMossDark{52, 104, 40, 255};
const Rgba kStone{120, 116, 128, 255};
const Rgba kStoneDark{70, 66, 80, 255};
const Rgba kRed{196, 64, 52, 255};

// All parts scale with r around the centre of the cranium, and the holes come last so that they
// lie on the bone. In the logo, r = 70 at (180, 140) puts the eyes at x 152 and 208 and the bottom
// of the jaw at y 220.5.
void skull(Canvas& c, float cx, float cy, float r, Rgba bone, Rgba hole) {
    c.circle(cx, cy, r, bone);
    c.roundRect(cx - r * 0.55f, cy + r * 0.5f, cx + r * 0.55f, cy + r * 1.15f, r * 0.2f, bone);
    c.circle(cx - r * 0.4f, cy + r * 0.05f, r * 0.26f, hole);
    c.circle(cx + r * 0.4f, cy + r * 0.05f, r * 0.26f, hole);
    c.roundRect(cx - r * 0.1f, cy + r * 0.4f, cx + r * 0.1f, cy + r * 0.6f, r * 0.05f, hole);
}

// A button face: rounded body, darker rim, optional label.
Canvas buttonFace(int w, int h, Rgba body, Rgba rim, const std::string& label, float offset) {
    Canvas c(w, h);
    c.roundRect(0, 0, float(w), float(h), h * 0.3f, rim);
    // The rim was filled over the whole face, and the body leaves 4 pixels of it at the top and
    // sides and 6 at the bottom. The offset moves body and label down together: 3 makes that 7 at
    // the top and 3 at the bottom, which reads as a pressed button.
    c.roundRect(4, 4 + offset, float(w) - 4, float(h) - 6 + offset, h * 0.25f, body);
    if (!label.empty())
        c.text(label, h * 0.42f, kBone, rim, w / 2.0f, h / 2.0f + offset);
    return c;
}

Canvas roundIcon(int size, Rgba body, Rgba mark, bool crossed, bool pressed) {
    Canvas c(size, size);
    float r = size / 2.0f;
    c.circle(r, r, r, pressed ? kStoneDark : kStone);
    c.circle(r, r, r - 5, body);
    c.roundRect(r - 10, r - 8, r + 2, r + 8, 2, mark);
    c.roundRect(r + 2, r - 14, r + 8, r + 14, 2, mark);
    // The bar is a row of overlapping dots down the diagonal. For size 72, i runs from -28 to 27,
    // so the dot centres go from (8, 8) to (63, 63) and stay on the canvas.
    if (crossed) {
        for (int i = -int(r) + 8; i < int(r) - 8; ++i)
            c.circle(r + i, r + i, 3, kRed);
    }
    return c;
}

Canvas panelFace(int w, int h, Rgba body) {
    Canvas c(w, h);
    c.roundRect(0, 0, float(w), float(h), 18, kStoneDark);
    c.roundRect(6, 6, float(w) - 6, float(h) - 6, 14, body);
    return c;
}

struct Frame {
    std::string name;
    Canvas canvas;
};

// Packs frames on shelves into one texture and writes the PNG and the frame list.
bool writeSheet(const std::string& dir, const std::string& sheet, const std::string& texture,
                int width, const std::vector<Frame>& frames) {
    // x and y are the next free place, and shelf is the height of the tallest frame on the current
    // row. Frames keep their order, and none may be wider than the sheet, since wrapping cannot
    // make it fit.
    int x = 0, y = 0, shelf = 0;
    std::vector<std::pair<int, int>> places;
    for (const Frame& f : frames) {
        // In the 512 wide UI_Wait sheet the first 280 wide button leaves x at 282; the second
        // would end at 562, so it starts a new row at y = 96 + 2 = 98.
        if (x + f.canvas.width() > width) {
            x = 0;
            y += shelf + 2;
            shelf = 0;
        }
        // Places run parallel to frames: the same index serves both in the loop below.
        places.emplace_back(x, y);
        x += f.canvas.width() + 2;
        shelf = std::max(shelf, f.canvas.height());
    }
    // The height is the smallest power of two that holds the last row: UI_Wait ends at 392 + 72 =
    // 464 and gets 512.
    int height = 1;
    while (height < y + shelf)
        height *= 2;
    Canvas atlas(width, height);
    std::string list = "{\n  \"texture\": \"" + texture + "\",\n  \"frames\": {\n";
    for (std::size_t i = 0; i < frames.size(); ++i) {
        atlas.paste(frames[i].canvas, places[i].first, places[i].second);
        char line[512];
        // Names go into the JSON unescaped, so they must hold no quotes or backslashes, and a
        // whole entry must stay under 512 characters. The last entry gets no comma, as JSON allows
        // none there.
        std::snprintf(
            line, sizeof(line), "    \"%s\": {\"x\": %d, \"y\": %d, \"w\": %d, \"h\": %d}%s\n",
            frames[i].name.c_str(), places[i].first, places[i].second, frames[i].canvas.width(),
            frames[i].canvas.height(), i + 1 < frames.size() ? "," : "");
        list += line;
    }
    list += "  }\n}\n";
    // fopen creates no folders, so the directory must exist. When the list cannot be opened, the
    // texture is not written either.
    FILE* out = std::fopen((dir + "/" + sheet).c_str(), "w");
    if (!out)
        return false;
    std::fputs(list.c_str(), out);
    std::fclose(out);
    std::printf("wrote %s/%s\n", dir.c_str(), sheet.c_str());
    return atlas.save(dir + "/" + texture);
}

bool writeLogo(const std::string& dir) {
    Canvas c(360, 360);
    c.roundRect(0, 0, 360, 360, 48, kNight);
    c.roundRect(10, 10, 350, 350, 40, Rgba{44, 34, 68, 255});
    skull(c, 180, 140, 70, kBone, kNight);
    c.text("CRYPTRAIL", 44, kBone, kNight, 180, 300);
    return c.save(dir + "/Dafault/Logo.png");
}

bool writeTitleBackground(const std::string& dir) {
    // Small and stretched over the screen by the layout: a shaft between two stone walls.
    Canvas c(80, 142);
    c.verticalGradient(Rgba{38, 28, 62, 255}, Rgba{12, 10, 20, 255});
    // Each course is 8 pixels apart but 7 high, so a line of the gradient shows between them. The
    // last one, from 136 to 143, is cut at the canvas edge.
    for (int row = 0; row < 142; row += 8) {
        // Every other course moves its lighter stone 4 pixels inwards, mirrored on the two walls:
        // x 0 to 5 and 74 to 79, then 4 to 9 and 70 to 75.
        int shift = (row / 8) % 2 ? 4 : 0;
        c.roundRect(0, float(row), 10, float(row + 7), 1, kStoneDark);
        c.roundRect(70, float(row), 80, float(row + 7), 1, kStoneDark);
        c.roundRect(float(shift), float(row + 1), float(shift + 5), float(row + 6), 1, kStone);
        c.roundRect(float(74 - shift), float(row + 1), float(79 - shift), float(row + 6), 1,
                    kStone);
    }
    // The ledges lie at y 60, 88 and 116 and alternate between x 12 to 46 and 34 to 68, within the
    // walls that end at 10 and start at 70.
    for (int floor = 0; floor < 3; ++floor) {
        float y = 60.0f + floor * 28.0f;
        float left = floor % 2 ? 34.0f : 12.0f;
        c.roundRect(left, y, left + 34, y + 4, 1, kStone);
    }
    return c.save(dir + "/UI/HeadPage_BG.png");
}

Canvas tomb(int w, int h) {
    Canvas c(w, h);
    c.roundRect(0, 0, float(w), float(h), w * 0.45f, kStoneDark);
    // The lighter face runs down to the bottom edge, so the dark rim shows at the top and sides
    // but not under the middle of the stone.
    c.roundRect(5, 5, float(w) - 5, float(h), w * 0.4f, kStone);
    c.roundRect(w * 0.45f, h * 0.25f, w * 0.55f, h * 0.7f, 2, kStoneDark);
    c.roundRect(w * 0.3f, h * 0.35f, w * 0.7f, h * 0.45f, 2, kStoneDark);
    return c;
}

Canvas skullIcon(int size) {
    Canvas c(size, size);
    // The centre sits above the middle because the jaw reaches 1.15 r down: at size 96 the skull
    // spans about y 6 to 80.
    skull(c, size / 2.0f, size * 0.42f, size * 0.36f, kBone, kNight);
    return c;
}

bool writeSheets(const std::string& dir) {
    const Rgba kGrey{128, 128, 128, 255};
    const Rgba kGreyDark{80, 80, 80, 255};
    bool ok = true;
    // Frame names are the keys of the sheet's list, written there in full with their folders. For
    // the buttons, -00 is the plain face, -01 the darker one shifted down and -02 the grey one.
    std::vector<Frame> wait;
    wait.push_back(
        {"Resource/UI/HeadPage/start-00.png", buttonFace(280, 96, kMoss, kMossDark, "START", 0)});
    wait.push_back(
        {"Resource/UI/HeadPage/start-01.png", buttonFace(280, 96, kMossDark, kNight, "START", 3)});
    wait.push_back(
        {"Resource/UI/HeadPage/start-02.png", buttonFace(280, 96, kGrey, kGreyDark, "START", 0)});
    wait.push_back({"Resource/UI/HeadPage/tomb.png", tomb(96, 120)});
    wait.push_back({"Resource/UI/HeadPage/skull.png", skullIcon(96)});
    const char* music[] = {"musicc-00", "musicc-01", "musicc-02", "musicc-03"};
    const char* sound[] = {"soundc-00", "soundc-01", "soundc-02", "soundc-03"};
    for (int i = 0; i < 4; ++i) {
        // The index combines two states: 0 is plain, 1 crossed out, 2 has the darker rim of a
        // pressed icon and 3 has both.
        bool off = i % 2 == 1, pressed = i >= 2;
        wait.push_back({std::string("Resource/UI/Wait/") + music[i] + ".png",
                        roundIcon(72, kMoss, kBone, off, pressed)});
        wait.push_back({std::string("Resource/UI/Wait/") + sound[i] + ".png",
                        roundIcon(72, kStone, kBone, off, pressed)});
    }
    // The &= keeps a failure but still goes on to the remaining sheets. The list holds JSON
    // although its name ends in .plist.
    ok &= writeSheet(dir + "/UI", "UI_Wait.plist", "UI_Wait.png", 512, wait);

    std::vector<Frame> game;
    game.push_back({"Resource/UI/Yes-00.png", buttonFace(160, 72, kMoss, kMossDark, "YES", 0)});
    game.push_back({"Resource/UI/Yes-01.png", buttonFace(160, 72, kMossDark, kNight, "YES", 3)});
    game.push_back({"Resource/UI/Yes-02.png", buttonFace(160, 72, kGrey, kGreyDark, "YES", 0)});
    game.push_back({"Resource/UI/Game/panel.png", panelFace(120, 120, Rgba{60, 48, 88, 255})});
    ok &= writeSheet(dir + "/UI", "UI_Game.plist", "UI_Game.png", 512, game);

    struct Simple {
        const char* sheet;
        const char* texture;
        const char* folder;
        Rgba body;
    };
    const Simple simple[] = {
        {"UI_GetRole.plist", "UI_GetRole.png", "GetRole", Rgba{82, 56, 110, 255}},
        {"UI_AchieveShop.plist", "UI_AchieveShop.png", "Achieve", Rgba{110, 84, 40, 255}},
        {"UI_ReplaceLead_1.plist", "UI_ReplaceLead_1.png", "ReplaceLead", Rgba{40, 84, 110, 255}},
        {"UI_Summon_3.plist", "UI_Summon_3.png", "Summon", Rgba{110, 40, 60, 255}},
    };
    // These sheets hold the same three frames and differ only in names and panel colour. At width
    // 256 the panel and the first button share a row, and the second button wraps to y = 122.
    for (const Simple& s : simple) {
        std::vector<Frame> frames;
        std::string folder = std::string("Resource/UI/") + s.folder + "/";
        frames.push_back({folder + "panel.png", panelFace(120, 120, s.body)});
        frames.push_back({folder + "button-00.png", buttonFace(120, 56, kMoss, kMossDark, "", 0)});
        frames.push_back({folder + "button-01.png", buttonFace(120, 56, kMossDark, kNight, "", 3)});
        ok &= writeSheet(dir + "/UI", s.sheet, s.texture, 256, frames);
    }
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: generate-content RESOURCE_DIR\n");
        return 2;
    }
    const std::string dir = argv[1];
    // Set before anything is drawn, as text() names its font by file name alone.
    engine::FileUtils::getInstance().setResourceRoot(dir);
    // The chain stops at the first failing step, so the sheets are not attempted when the logo or
    // the background cannot be saved.
    bool ok = writeLogo(dir) && writeTitleBackground(dir) && writeSheets(dir);
    // Textures are held only as raw pointers while drawing and saving, so the pool is emptied once
    // no picture needs them.
    engine::AutoreleasePool::getInstance().drain();
    return ok ? 0 : 1;
}
