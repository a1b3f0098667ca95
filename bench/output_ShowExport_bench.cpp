// The portable show export of a 100-page document (the crowded document: 1900 x 1060 pages of
// 20 objects each): every page rendered at 100 %, encoded as JPEG of quality 100, written after
// a copy of a 10 MB player through a temporary file.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "CrowdedDocument.h"
#include "output/PortableShowExport.h"

namespace tessaro {
namespace {

void BM_ExportHundredPages(benchmark::State& state) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("tessaro-export-bench-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const fs::path player = dir / "roamshow";
    {
        const std::vector<char> bytes(10u << 20, '\x42');
        std::ofstream(player, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    auto doc = bench::CrowdedDocument(100, 20, true);
    PageRenderer renderer(*doc);
    const std::string dest = (dir / "show.exe").string();
    for (auto _ : state) {
        if (!WritePortableShow(*doc, renderer, player.string(), dest)) state.SkipWithError("export failed");
    }
    state.counters["MB"] = static_cast<double>(fs::file_size(dest)) / (1 << 20);
    fs::remove_all(dir);
}
BENCHMARK(BM_ExportHundredPages)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
}  // namespace tessaro
