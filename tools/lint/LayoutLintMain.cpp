// Checks the game's content; exit status 1 lists every problem.
//
//   layout-lint RESOURCE_DIR
#include <cstdio>

#include "engine/core/AutoreleasePool.h"
#include "engine/scene/Director.h"
#include "tools/lint/ContentLinter.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: layout-lint RESOURCE_DIR\n");
        // Status 2 marks a wrong call, which keeps it apart from status 1 for content that has
        // problems.
        return 2;
    }
    ContentLinter::Report report = ContentLinter::lintResources(argv[1]);
    for (const std::string& problem : report.problems)
        std::printf("layout-lint: %s\n", problem.c_str());
    std::printf("layout-lint: %d layouts, %d sheets, %zu problems\n", report.layouts, report.sheets,
                report.problems.size());
    // Objects still waiting in the pool are released before the Director goes. It is destroyed
    // only if one exists at this point.
    engine::AutoreleasePool::getInstance().drain();
    if (engine::Director::hasInstance())
        engine::Director::destroyInstance();
    return report.problems.empty() ? 0 : 1;
}
