#pragma once

#include <string>
#include <vector>

// Checks the content under a resource directory: every sheet (*.plist) loads with its texture,
// every layout (*.csb) parses, every sprite frame and picture file a layout names exists, every
// node a timeline animates exists, and every file, node (with its kind) and animation that
// "LayoutRequirements.json" says the code looks up exists.
namespace ContentLinter {

struct Report {
    std::vector<std::string> problems;  // "FILE: what is wrong"
    int layouts = 0;
    int sheets = 0;
};

Report lintResources(const std::string& resourceDir);

}  // namespace ContentLinter
