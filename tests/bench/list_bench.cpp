// A long list file: its text parsed into rows and the rows' display texts, the part of a
// refill that is ours (the 200,000-row list of the start-up goal).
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
    ParseListText(text, CDAT_ITEM::ROM_SET_ROM, nullptr, rows);
    std::vector<std::string> texts;
    texts.reserve(rows.size());
    for (const CDAT_ITEM& r : rows) texts.push_back(RowDisplayText(r, 3500, false));
    benchmark::DoNotOptimize(texts.data());
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * state.range(0));
}
BENCHMARK(BM_ParseListFile)->Arg(200000)->Unit(benchmark::kMillisecond);

}  // namespace
