// Loading every table at start, against a raw RapidJSON parse of the same files. Prints the
// ratio (goal: at most 1.5).
#include <cstdio>
#include <map>
#include <string>

#include <benchmark/benchmark.h>
#include <rapidjson/document.h>

#include "Classes/Data/MyTableMgrs.h"
#include "engine/io/FileUtils.h"
#include "engine/scene/Director.h"

namespace {

const char* const TABLE_FILES[] = {
    "Data/Partner.json", "Data/Role.json",       "Data/Trap.json",
    "Data/Scene.json",   "Data/Theme.json",      "Data/AudioPath.json",
    "Data/Audio.json",   "Data/Trap_Level.json", "Data/Text.json"};

void BM_LoadAllTables(benchmark::State& roState) {
    for (auto _ : roState) {
        // The order of application start.
        CreateTableMgrs();
        roState.PauseTiming();
        ReleaseTableMgrs();
        roState.ResumeTiming();
    }
}
BENCHMARK(BM_LoadAllTables)->Unit(benchmark::kMicrosecond);

// The same file reads and whole-text parses, with nothing kept.
void BM_RawParseAllTables(benchmark::State& roState) {
    for (auto _ : roState) {
        for (const char* szFile : TABLE_FILES) {
            std::string szText = engine::FileUtils::getInstance().getStringFromFile(szFile);
            rapidjson::Document oDocument;
            oDocument.Parse(szText.c_str(), szText.size());
            benchmark::DoNotOptimize(oDocument.Size());
        }
    }
}
BENCHMARK(BM_RawParseAllTables)->Unit(benchmark::kMicrosecond);

// Prints as usual and keeps each benchmark's time per iteration.
class RatioReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& vecRuns) override {
        ConsoleReporter::ReportRuns(vecRuns);
        for (const Run& roRun : vecRuns) {
            _mapTimes[roRun.benchmark_name()] = roRun.GetAdjustedRealTime();
        }
    }
    std::map<std::string, double> _mapTimes;
};

}  // namespace

int main(int argc, char** argv) {
    engine::FileUtils::getInstance().setResourceRoot(CRYPTRAIL_RESOURCE_DIR);
    benchmark::Initialize(&argc, argv);
    RatioReporter oReporter;
    benchmark::RunSpecifiedBenchmarks(&oReporter);
    double dLoad = oReporter._mapTimes["BM_LoadAllTables"];
    double dRaw = oReporter._mapTimes["BM_RawParseAllTables"];
    if (dRaw > 0.0) {
        std::printf("table load / raw parse = %.2f (goal at most 1.5)\n", dLoad / dRaw);
    }
    engine::Director::destroyInstance();
    return 0;
}
