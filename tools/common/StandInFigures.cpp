/*
 * Fills gaps in the content: it gathers the figure paths of the role table and the extra list,
 * writes one shared JSON rig under each missing file's relative path in a fresh temporary folder,
 * and adds that folder to the search paths so the usual names resolve.
 */
#include "tools/common/StandInFigures.h"

#include <unistd.h>
#include <filesystem>
#include <fstream>

#include "Classes/Data/MyRoleDataMgr.h"
#include "Classes/Data/RoleData.h"
#include "engine/io/FileUtils.h"

namespace {

const char* const STAND_IN_FIGURE = R"({
  "format": "cryptrail-layout 1",
  "root": {"name": "Role", "children": [{"name": "body", "size": [56, 84]}]},
  "timeline": {
    "fps": 60, "duration": 90,
    "animations": [{"name": "Stand", "start": 0, "end": 30},
                   {"name": "Run", "start": 30, "end": 60},
                   {"name": "Fly", "start": 60, "end": 90}],
    "tracks": [{"node": "body", "property": "rotation",
                "keys": [{"frame": 0, "value": 0}, {"frame": 90, "value": 90}]}]
  }
})";

}  // namespace

StandInFigures::StandInFigures(const std::vector<std::string>& vecOtherFiles) {
    char szPattern[] = "/tmp/cryptrail-figures-XXXXXX";
    // On failure _strDir stays empty, which the destructor takes as nothing to remove.
    if (!mkdtemp(szPattern))
        return;
    _strDir = szPattern;
    engine::FileUtils& roFiles = engine::FileUtils::getInstance();
    std::vector<std::string> vecFiles = vecOtherFiles;
    for (const auto& roEntry : MyRoleDataMgr::GetInstance()->GetDataMap())
        vecFiles.push_back(roEntry.second->strPath);
    for (const std::string& strFile : vecFiles) {
        // The folder joins the search paths only after this loop, so a name listed twice is simply
        // written twice with the same text.
        if (strFile.empty() || roFiles.isFileExist(strFile))
            continue;
        // Paths must be relative: an absolute one would replace _strDir in this join.
        std::filesystem::path oFile = std::filesystem::path(_strDir) / strFile;
        std::filesystem::create_directories(oFile.parent_path());
        std::ofstream(oFile) << STAND_IN_FIGURE;
    }
    roFiles.addSearchPath(_strDir);
}

StandInFigures::~StandInFigures() {
    if (_strDir.empty())
        return;
    std::error_code oError;
    std::filesystem::remove_all(_strDir, oError);
}
