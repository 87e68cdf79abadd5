// Long list files: their text parsed into rows and the rows' display texts, the part of a
// refill that is ours (the 200,000-row list of the start-up goal, and the largest file).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "panel/list_files.h"

namespace {

void BM_ParseListFile(benchmark::State& state) {
  std::string text;
  for (int64_t i = 0; i < state.range(0); ++i)
    text += std::to_string(10 + i % 400) + "-" + std::to_string(i % 128) + ",Row " +
            std::to_string(i) + "\r\n";
  for (auto _ : state) {
    std::vector<CDAT_ITEM> rows;
    ParseListText(text, CDAT_ITEM::ROM_SET_ROM, nullptr, LIST_ROW_LIMIT, rows);
    std::vector<std::string> texts;
    texts.reserve(rows.size());
    for (const CDAT_ITEM& r : rows) texts.push_back(RowDisplayText(r, 3500, false));
    benchmark::DoNotOptimize(texts.data());
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * state.range(0));
}
BENCHMARK(BM_ParseListFile)->Arg(200000)->Unit(benchmark::kMillisecond);

// The largest list file of the shortest rows (1.7 million of them), cut at the row limit: what
// our part of one part list's refill costs at most.
void BM_LoadMaximalListFile(benchmark::State& state) {
  std::string text;
  for (uint64_t i = 0; i < LIST_FILE_MAX_SIZE / 5; ++i) text += "1-1,\n";
  const LIST_FILE_READER read = [&text](const std::string&, std::string& bytes) {
    bytes = text;
    return fileio::READ_RESULT::READ;
  };
  size_t notes = 0;
  const LIST_INFO_SINK info = [&notes](const std::string&) { ++notes; };
  for (auto _ : state) {
    std::vector<CDAT_ITEM> rows;
    LoadList("Hume-M_Hd.lst", "", read, info, rows);
    std::vector<std::string> texts;
    texts.reserve(rows.size());
    for (const CDAT_ITEM& r : rows) texts.push_back(RowDisplayText(r, 3800, false));
    benchmark::DoNotOptimize(texts.data());
  }
  state.counters["notes"] = double(notes) / double(state.iterations());
}
BENCHMARK(BM_LoadMaximalListFile)->Unit(benchmark::kMillisecond);

}  // namespace
