// The text rasteriser on any text and style: the first bytes choose the size, the outline and
// the shadow, the rest is the text (any bytes, not only UTF-8).
#include <string>

#include "engine/render/Texture.h"
#include "engine/text/TextRasterizer.h"
#include "fuzz/FuzzEnvironment.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pucData, std::size_t uSize) {
    fuzz::SetUpEnvironment();
    static bool s_bFont = fuzz::CopyRealResource("Font/DejaVuSans.ttf");
    fuzz::Check(s_bFont, "the shipped font is there");
    if (uSize < 4)
        return 0;
    engine::TextStyle oStyle;
    oStyle.fontName = "DFFN_Y8.TTC";
    oStyle.fontSize = 1.0f + pucData[0] % 96;
    oStyle.outlineSize = pucData[1] % 8;
    oStyle.shadow = pucData[2] & 1;
    oStyle.shadowOffset = engine::Vec2(static_cast<float>(pucData[2] >> 4) - 8.0f,
                                       static_cast<float>(pucData[3] & 15) - 8.0f);
    oStyle.color.a = pucData[3];
    std::string szText(reinterpret_cast<const char*>(pucData + 4), uSize - 4);
    engine::Size oSize = engine::TextRasterizer::measure(oStyle, szText);
    engine::Texture* poTexture = engine::TextRasterizer::render(oStyle, szText);
    if (poTexture) {
        fuzz::Check(static_cast<float>(poTexture->getWidth()) == oSize.width &&
                        static_cast<float>(poTexture->getHeight()) == oSize.height,
                    "the drawn picture has the measured size");
    }
    fuzz::EndInput();
    return 0;
}
