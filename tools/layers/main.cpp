// Checks the source tree's layers: layer-check SOURCE_ROOT [STAGED_INCLUDE_DIR]. Prints the
// engine folder order, or every broken rule and exits 1.
#include <cstdio>

#include "tools/layers/LayerCheck.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: layer-check SOURCE_ROOT [STAGED_INCLUDE_DIR]\n");
        return 2;
    }
    LayerCheck::Report report = LayerCheck::run(argv[1], argc > 2 ? argv[2] : "");
    for (const std::string& problem : report.problems)
        std::printf("error: %s\n", problem.c_str());
    if (!report.problems.empty())
        return 1;
    std::printf("engine folders, lowest first:");
    for (const std::string& folder : report.folderOrder)
        std::printf(" %s", folder.c_str());
    std::printf("\n");
    return 0;
}
