// MQO export costs: the document of the benchmark character (bench_character.h), the weld at
// 1x, 2x, 4x and 8x sizes of inputs that troubled a grid, and the number texts.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/common.h"
#include "bench_character.h"
#include "mqo/mqo_export.h"

namespace {

using benchchar::Character;

class NullSink : public CMQO_EXPORT_SINK {
 public:
  std::string SaveTexture(IDirect3DTexture8*, const std::string&, bool) override { return ""; }
  std::string BrightenBitmap(const std::string&) override { return ""; }
  std::string WriteTextFile(const std::string&, const std::string& text) override {
    bytes += text.size();
    return "";
  }
  void ShowSuccess(const std::string&) override {}
  size_t bytes = 0;
};

// The document (and, for one part, the conversion data) in memory, from the pose of the last
// frame; no file is written. Goal for the whole model: at most 100 ms.
void ExportDocument(benchmark::State& state, uint8_t slot) {
  auto c = std::make_unique<Character>();
  NullSink sink;
  for (auto _ : state) {
    state.PauseTiming();
    c->model.ComputePose();  // the export scales the bones' matrices
    c->host.info.clear();
    state.ResumeTiming();
    RunMqoExport(c->model, slot, "b", "b", true, sink);
  }
  state.counters["bytes"] = benchmark::Counter(double(sink.bytes) / double(state.iterations()));
}
void BM_ExportDocumentWholeModel(benchmark::State& state) {
  ExportDocument(state, MQO_EXPORT_WHOLE_MODEL);
}
BENCHMARK(BM_ExportDocumentWholeModel)->Unit(benchmark::kMillisecond);
void BM_ExportDocumentOnePart(benchmark::State& state) { ExportDocument(state, 3); }
BENCHMARK(BM_ExportDocumentOnePart)->Unit(benchmark::kMillisecond);

// Weld inputs of n points at tolerance 0.05 (the medium size).
const float kTolerance = 0.05f;
enum WELD_INPUT { NEAR_ONE_SPOT, TWO_SPOTS, LATTICE, SPREAD, CHARACTER_CORNERS };

std::vector<D3DXVECTOR3> WeldInput(WELD_INPUT kind, size_t n) {
  uint32_t seed = 4321;
  auto next = [&seed] { return seed = seed * 1664525u + 1013904223u; };
  auto unit = [&] { return float(next() % 1000000) / 1000000.0f; };
  std::vector<D3DXVECTOR3> points;
  points.reserve(n);
  const float t = kTolerance;
  if (kind == CHARACTER_CORNERS) {
    // The skinned corners of the character at magnification 500, repeated with a shift.
    Character c;
    c.model.ComputePose();
    std::vector<CRENDER_VERTEX> out(3 * benchchar::kTrianglesPerSlot / 4);
    for (int copy = 0; points.size() < n; ++copy)
      for (const CMODEL_SLOT& slot : c.model.slots)
        for (const CMESH_PART& part : slot.meshes[0].parts) {
          c.model.SkinMeshPart(out.data(), slot.meshes[0], part, 0, 0);
          for (size_t i = 0; i < 3 * size_t(part.TriangleCount()) && points.size() < n; ++i) {
            const D3DXVECTOR3& p = out[i].position;
            points.emplace_back(500.0f * p.x + 1000.0f * copy, 500.0f * p.y, 500.0f * p.z);
          }
        }
    return points;
  }
  for (size_t i = 0; i < n; ++i) {
    switch (kind) {
      case NEAR_ONE_SPOT:  // every point within a few tolerances of one spot
        points.emplace_back(3 * t * unit(), 3 * t * unit(), 3 * t * unit());
        break;
      case TWO_SPOTS:  // two jittered spots 1.5 tolerances apart
        points.emplace_back((i % 2) * 1.5f * t + 0.1f * t * unit(), 0.1f * t * unit(), 0.0f);
        break;
      case LATTICE: {  // spacing of one tolerance, visited in a scrambled order
        const uint32_t k = next() % 1000000;
        points.emplace_back(float(k % 100) * t, float(k / 100 % 100) * t, float(k / 10000) * t);
        break;
      }
      default:  // spread like a large model's vertices
        points.emplace_back(1000 * unit(), 1000 * unit(), 1000 * unit());
        break;
    }
  }
  return points;
}

// No input may grow faster than n log n: the sizes are 15,000 to 120,000 points.
void BM_Weld(benchmark::State& state, WELD_INPUT kind) {
  const std::vector<D3DXVECTOR3> points = WeldInput(kind, size_t(state.range(0)));
  std::vector<uint32_t> numbers;
  uint32_t distinct = 0;
  for (auto _ : state) {
    distinct = WeldPoints(points, kTolerance, numbers);
    benchmark::DoNotOptimize(numbers.data());
  }
  state.SetComplexityN(state.range(0));
  state.counters["distinct"] = distinct;
}
BENCHMARK_CAPTURE(BM_Weld, NearOneSpot, NEAR_ONE_SPOT)
    ->RangeMultiplier(2)
    ->Range(15000, 120000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();
BENCHMARK_CAPTURE(BM_Weld, TwoSpots, TWO_SPOTS)
    ->RangeMultiplier(2)
    ->Range(15000, 120000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();
BENCHMARK_CAPTURE(BM_Weld, Lattice, LATTICE)
    ->RangeMultiplier(2)
    ->Range(15000, 120000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();
BENCHMARK_CAPTURE(BM_Weld, Spread, SPREAD)
    ->RangeMultiplier(2)
    ->Range(15000, 120000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();
BENCHMARK_CAPTURE(BM_Weld, CharacterCorners, CHARACTER_CORNERS)
    ->RangeMultiplier(2)
    ->Range(15000, 120000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

// The number texts of the document: ours, and snprintf for scale.
std::vector<float> Coordinates() {
  std::vector<float> values(4096);
  uint32_t seed = 99;
  for (float& v : values) {
    seed = seed * 1664525u + 1013904223u;
    v = float(int32_t(seed)) / 4194304.0f;  // about -512 .. 512
  }
  return values;
}
void BM_AppendFloat(benchmark::State& state) {
  const std::vector<float> values = Coordinates();
  std::string text;
  for (auto _ : state) {
    text.clear();
    for (float v : values) AppendFloat(text, v, 4);
    benchmark::DoNotOptimize(text.data());
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(values.size()));
}
BENCHMARK(BM_AppendFloat);
void BM_FloatToString(benchmark::State& state) {
  const std::vector<float> values = Coordinates();
  for (auto _ : state)
    for (float v : values) benchmark::DoNotOptimize(FloatToString(v, 5));
  state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(values.size()));
}
BENCHMARK(BM_FloatToString);
void BM_SnprintfFloat(benchmark::State& state) {
  const std::vector<float> values = Coordinates();
  char buffer[64];
  for (auto _ : state)
    for (float v : values) {
      std::snprintf(buffer, sizeof buffer, "%.4f", double(v));
      benchmark::DoNotOptimize(buffer);
    }
  state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(values.size()));
}
BENCHMARK(BM_SnprintfFloat);
void BM_IntToString(benchmark::State& state) {
  int32_t v = 0;
  for (auto _ : state) {
    for (int i = 0; i < 4096; ++i)
      benchmark::DoNotOptimize(IntToString(v += 7919, INT_TEXT_UNSIGNED));
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * 4096);
}
BENCHMARK(BM_IntToString);

}  // namespace
