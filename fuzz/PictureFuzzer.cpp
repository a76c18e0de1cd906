// Picture loading on any bytes: a picture is refused or decoded to the size it claims.
#include <string>

#include "engine/render/ImageFile.h"
#include "engine/render/Texture.h"
#include "fuzz/FuzzEnvironment.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pucData, std::size_t uSize) {
    fuzz::SetUpEnvironment();
    fuzz::WriteResource("Fuzz.png", std::string(reinterpret_cast<const char*>(pucData), uSize));
    engine::Texture* poTexture = engine::ImageFile::loadTexture("Fuzz.png");
    // A null texture means the picture was refused, which is a valid outcome; only a decoded one
    // has claims to check.
    if (poTexture) {
        fuzz::Check(poTexture->getWidth() > 0 && poTexture->getHeight() > 0,
                    "a picture has pixels");
        fuzz::Check(poTexture->getWidth() <= engine::ImageFile::kMaxPictureSide &&
                        poTexture->getHeight() <= engine::ImageFile::kMaxPictureSide,
                    "within the limits");
        // The cast comes first so that the whole product is computed as size_t rather than int. A
        // 3 by 2 picture must hold 3 * 2 * 4 = 24 bytes.
        fuzz::Check(
            poTexture->getPixels().size() ==
                static_cast<std::size_t>(poTexture->getWidth()) * poTexture->getHeight() * 4,
            "four bytes a pixel");
    }
    fuzz::EndInput();
    return 0;
}
