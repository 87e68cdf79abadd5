// Pose and skinning cost of the benchmark character (bench_character.h): the frame as drawn,
// and as the plain per-corner loop would skin it, the baseline the drawing is measured against.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "bench_character.h"

namespace {

using benchchar::Character;
using benchchar::kBones;
using benchchar::kTrianglesPerSlot;

class NullTarget : public CMODEL_DRAW_TARGET {
 public:
  void SetSpecular(bool) override {}
  void SetTexture(IDirect3DTexture8*) override {}
  void DrawTriangleList(const CRENDER_VERTEX* v, uint32_t n) override {
    benchmark::DoNotOptimize(v);
    benchmark::DoNotOptimize(n);
  }
};

void BM_ComputePose(benchmark::State& state) {
  auto c = std::make_unique<Character>();
  for (auto _ : state) {
    c->model.ComputePose();
    benchmark::DoNotOptimize(c->model.bones[kBones - 1].worldMatrix._41);
  }
  state.SetItemsProcessed(state.iterations() * kBones);
}
BENCHMARK(BM_ComputePose);

void BM_SkinMeshParts(benchmark::State& state) {
  auto c = std::make_unique<Character>();
  c->model.ComputePose();
  std::vector<CRENDER_VERTEX> out(3 * kTrianglesPerSlot / 4);
  for (auto _ : state) {
    for (const CMODEL_SLOT& slot : c->model.slots)
      for (const CMESH_PART& part : slot.meshes[0].parts) {
        c->model.SkinMeshPart(out.data(), slot.meshes[0], part, 0, 0);
        benchmark::DoNotOptimize(out.data());
      }
  }
  // Items: render vertices (three per triangle corner) skinned.
  state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(c->renderVertices));
}
BENCHMARK(BM_SkinMeshParts);

// Each vertex of every mesh skinned once, as the drawing does before it gathers the corners.
void BM_SkinMeshVertices(benchmark::State& state) {
  auto c = std::make_unique<Character>();
  c->model.ComputePose();
  std::vector<CSKINNED_VERTEX> out(benchchar::kVerticesPerSlot + 1);
  for (auto _ : state) {
    for (const CMODEL_SLOT& slot : c->model.slots) {
      c->model.SkinMeshVertices(slot.meshes[0], 0, SOLID_COLOR, out.data());
      benchmark::DoNotOptimize(out.data());
    }
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * benchchar::kSlots *
                          benchchar::kVerticesPerSlot);
}
BENCHMARK(BM_SkinMeshVertices)->Unit(benchmark::kMicrosecond);

// The baseline: one frame as the plain per-corner loop skins it (advance, pose, then every
// corner of every part through its bone matrices into one array, sized once for the largest part
// outside the timed loop, so that only the skinning itself is measured).
void BM_WholeFramePlainLoop(benchmark::State& state) {
  auto c = std::make_unique<Character>();
  size_t largest = 0;
  for (const CMODEL_SLOT& slot : c->model.slots)
    for (const CMESH_PART& part : slot.meshes[0].parts)
      largest = std::max(largest, 3 * size_t(part.TriangleCount()));
  std::vector<CRENDER_VERTEX> out(largest);
  for (auto _ : state) {
    c->model.AdvanceFrame();
    for (const CMODEL_SLOT& slot : c->model.slots)
      for (const CMESH_PART& part : slot.meshes[0].parts) {
        c->model.SkinMeshPart(out.data(), slot.meshes[0], part, 0, 0);
        benchmark::DoNotOptimize(out.data());
      }
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(c->renderVertices));
}
BENCHMARK(BM_WholeFramePlainLoop)->Unit(benchmark::kMicrosecond);

// The whole CPU side of one frame as drawn: advance, pose, hide rules, each vertex skinned
// once, every part's corners gathered. Goal: at most 0.5 ms, at least 4 times the baseline.
void BM_WholeFrame(benchmark::State& state) {
  auto c = std::make_unique<Character>();
  NullTarget target;
  for (auto _ : state) c->model.DrawParts(target);
  state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(c->renderVertices));
}
BENCHMARK(BM_WholeFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
