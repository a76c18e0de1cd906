// Lints the data pack and the segment layouts it names: cryptrail-lint-tables [RESOURCE_ROOT].
// Exits 1 when a rule is broken; missing files are listed as warnings only.
#include <cstdio>

#include "engine/scene/Director.h"
#include "tools/lint/SegmentLint.h"
#include "tools/lint/TableLint.h"

int main(int argc, char** argv) {
    std::string szRoot = argc > 1 ? argv[1] : "Resources";
    TableLintReport oReport = LintTables(szRoot);
    TableLintReport oSegments = LintSegments(szRoot);
    oReport.vecErrors.insert(oReport.vecErrors.end(), oSegments.vecErrors.begin(),
                             oSegments.vecErrors.end());
    engine::Director::destroyInstance();
    for (const std::string& szLine : oReport.vecWarnings)
        std::printf("warning: %s\n", szLine.c_str());
    for (const std::string& szLine : oReport.vecErrors)
        std::printf("error: %s\n", szLine.c_str());
    std::printf("lint-tables: %zu error(s), %zu warning(s)\n", oReport.vecErrors.size(),
                oReport.vecWarnings.size());
    return oReport.vecErrors.empty() ? 0 : 1;
}
