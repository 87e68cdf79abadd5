// Any bytes as a motion DAT: the motion list, its groups, combining them and playing the file as
// a weapon-skill sequence must stay inside the file and the key table.
#include <cstddef>
#include <cstdint>

#include "model/character_model.h"
#include "tests/unit/model_fixtures.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  modeltest::FakeHost host;
  if (size > 0 && (data[0] & 1) != 0) host.checked.insert(IDM_MOTION_DAT_NUMBERS);
  host.AddDat("1", "1", modeltest::Bytes(data, data + size));
  CCHARACTER_MODEL model;
  model.Initialize(&host);

  CDAT_ITEM item;
  item.romSet = 1;
  item.folder = "1";
  item.file = "1";
  if (model.BuildMotionList(item, 0)) {
    std::vector<CMOTION_GROUP> groups;
    model.BuildMotionGroups(groups);
    for (size_t g = 0; g < groups.size() && g < 16; ++g) {
      model.CombineMotions(groups[g].motionIndices);
      if (model.tracksPerFrame > 0 && model.frameCount > 0) {
        // The table holds exactly tracks x frames keys.
        const CMOTION_KEY& last =
            model.keys[size_t(model.tracksPerFrame) * size_t(model.frameCount) - 1];
        (void)last;
      }
    }
    std::vector<int32_t> all;
    for (int32_t i = 0; i < model.MotionCount() && i < 4; ++i) all.push_back(i);
    model.CombineMotions(all);
  }
  model.LoadMotionSequence(item);
  if (model.keys.size() != size_t(model.tracksPerFrame) * size_t(model.frameCount))
    __builtin_trap();
  return 0;
}
