// Font loading on any bytes: a font file in the content is opened and draws a text, with and
// without an outline, or is refused.
#include <string>

#include "engine/text/TextRasterizer.h"
#include "fuzz/FuzzEnvironment.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pucData, std::size_t uSize) {
    fuzz::SetUpEnvironment();
    fuzz::WriteResource("Font/Fuzz.ttf",
                        std::string(reinterpret_cast<const char*>(pucData), uSize));
    engine::TextStyle oStyle;
    oStyle.fontName = "Font/Fuzz.ttf";
    oStyle.fontSize = 20.0f;
    engine::TextRasterizer::render(oStyle, "Cryptrail 0123\nAaZz \xC3\xA4\xE4\xB8\xAD");
    oStyle.outlineSize = 2;
    oStyle.shadow = true;
    engine::TextRasterizer::measure(oStyle, "Floor 12");
    // The same name holds another font at the next input.
    engine::TextRasterizer::closeFonts();
    fuzz::EndInput();
    return 0;
}
