/*
 * Picks the file for a font name: the named .ttf or .otf file, then the shipped font, then a
 * system one, and an empty path when none is found. The first two must pass a size check, while
 * the system font only has to open.
 */
#include "engine/text/internal/FontLibrary.h"

#include <sys/stat.h>

#include <fstream>
#include <set>

#include "engine/core/Log.h"
#include "engine/io/FileUtils.h"

namespace engine {
namespace FontLibrary {
namespace {

// Only the text is folded, and only its ASCII letters, so the suffix must be given in lower case:
// "Title.TTF" matches ".ttf".
bool endsWithNoCase(const std::string& text, const std::string& suffix) {
    if (text.size() < suffix.size())
        return false;
    for (std::size_t i = 0; i < suffix.size(); ++i) {
        char a = text[text.size() - suffix.size() + i];
        if (a >= 'A' && a <= 'Z')
            a = static_cast<char>(a - 'A' + 'a');
        if (a != suffix[i])
            return false;
    }
    return true;
}

const char* const kShippedFont = "Font/DejaVuSans.ttf";
const char* const kSystemFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// The font library maps the whole file; one far larger than any font is refused.
bool isUsableSize(const std::string& path) {
    struct stat info;
    if (path.empty() || ::stat(path.c_str(), &info) != 0)
        return false;
    if (info.st_size <= kMaxFontBytes)
        return true;
    // Each lookup of an oversized font comes through here again, so its path is remembered and
    // logged once.
    static std::set<std::string> reported;
    if (reported.insert(path).second)
        logf("text: font %s is %lld bytes, more than the %lld a font may have; not used",
             path.c_str(), static_cast<long long>(info.st_size), kMaxFontBytes);
    return false;
}

}  // namespace

std::string resolveFontPath(const std::string& fontName) {
    FileUtils& files = FileUtils::getInstance();
    // Collections (.ttc) are not read by the text renderer, so only single fonts are used as
    // named.
    if (endsWithNoCase(fontName, ".ttf") || endsWithNoCase(fontName, ".otf")) {
        std::string path = files.fullPathForFilename(fontName);
        if (isUsableSize(path))
            return path;
    }
    std::string shipped = files.fullPathForFilename(kShippedFont);
    // The bare name is tried only when the first lookup finds nothing; a shipped font refused for
    // its size leads straight to the system font.
    if (shipped.empty())
        shipped = files.fullPathForFilename("DejaVuSans.ttf");
    if (isUsableSize(shipped))
        return shipped;
    if (std::ifstream(kSystemFont).good())
        return kSystemFont;
    return std::string();
}

}  // namespace FontLibrary
}  // namespace engine
