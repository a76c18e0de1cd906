#pragma once

#include <filesystem>
#include <string>
#include <vector>

// The layer rules of the source tree, checked over its #include lines:
// - engine folders depend on each other without a cycle, and never on the game, the hosts or
//   the tests; only scene, ui and layout include the director;
// - a folder's internal/ headers are included only inside that folder, and never by one of its
//   public headers;
// - backend headers stay in their backend: SDL in the desktop host and the engine's decoding
//   sources (render, text), Chipmunk in engine/physics/internal/, JNI in no shared code;
// - the game (Classes/) includes no backend header and only staged public engine headers;
// - every engine header outside internal/ is staged into the include directory, and no
//   internal one is;
// - tests/engine/ mirrors engine/: one folder per engine folder, each with its CMakeLists.txt,
//   and no loose test sources;
// - one singleton shape: `static T& getInstance()` (with `hasInstance()` and `destroyInstance()`
//   where the instance may be missing or ended), no other static accessor of an instance;
// - engine factories hand out new objects through engine/core/Create.h;
// - docs/engine.md tells the truth: every `Class::member` it names is declared in that class's
//   engine header.
class LayerCheck {
  public:
    struct Report {
        std::vector<std::string> problems;
        // The engine folders, each after every folder it depends on (empty when there is a cycle).
        std::vector<std::string> folderOrder;
    };

    // `includeDir` is the staged include directory (<build>/include); empty skips the staging
    // rules.
    static Report run(const std::filesystem::path& sourceRoot,
                      const std::filesystem::path& includeDir);
};
