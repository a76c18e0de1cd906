#pragma once

#include <string>

#include "engine/layout/LayoutDef.h"

namespace engine {

// Reads the JSON text of a layout file (format in docs/layouts.md). Strict: unknown kinds,
// unknown or mistyped properties, and timeline entries out of range are errors.
namespace LayoutParser {

// False with a one-line reason (where and what) in `error`.
bool parse(const std::string& text, const std::string& sourceFile, LayoutDef& layout,
           std::string& error);

}  // namespace LayoutParser
}  // namespace engine
