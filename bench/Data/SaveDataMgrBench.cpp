// The cost of saving and loading a save file of "Roach.bin"'s shape (628 bytes): a write is
// dominated by the two syncs that make it crash-safe, a read by the file open.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

#include "Classes/Data/SaveDataMgr.h"
#include "engine/io/FileUtils.h"

namespace {

struct RoachShape {
    unsigned char aucRoles[200] = {};
    int aiProgress[100] = {};

    void Bind(SaveDataMgr& roSave) {
        roSave.Init("Bench.bin");
        roSave.ResgisterSaveData(2, aucRoles, sizeof(aucRoles));
        roSave.ResgisterSaveData(3, aiProgress, sizeof(aiProgress));
    }
};

std::string MakeDirectory() {
    char szPattern[] = "/tmp/cryptrail-bench-XXXXXX";
    const char* szMade = mkdtemp(szPattern);
    return szMade ? szMade : "/tmp";
}

void BM_SaveWrite(benchmark::State& roState) {
    std::string szDir = MakeDirectory();
    engine::FileUtils::getInstance().setWritablePath(szDir);
    SaveDataMgr oSave;
    RoachShape oData;
    oData.Bind(oSave);
    for (auto _ : roState) {
        ++oData.aiProgress[0];
        benchmark::DoNotOptimize(oSave.WriteToFile());
    }
    std::filesystem::remove_all(szDir);
}
BENCHMARK(BM_SaveWrite)->Unit(benchmark::kMicrosecond);

void BM_SaveRead(benchmark::State& roState) {
    std::string szDir = MakeDirectory();
    engine::FileUtils::getInstance().setWritablePath(szDir);
    SaveDataMgr oSave;
    RoachShape oData;
    oData.Bind(oSave);
    oSave.WriteToFile();
    int iVersionFlag = 0;
    for (auto _ : roState)
        benchmark::DoNotOptimize(oSave.ReadFromFile(iVersionFlag));
    std::filesystem::remove_all(szDir);
}
BENCHMARK(BM_SaveRead)->Unit(benchmark::kMicrosecond);

}  // namespace
