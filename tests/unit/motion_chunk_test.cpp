// The motion chunk's track records and values at the end of a file cut short.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "model/character_model.h"
#include "model/dat_chunks.h"
#include "model/motion_chunk.h"
#include "model_fixtures.h"

using namespace modeltest;

namespace {

// Value indices of rotation x, y, z, w, translation x, y, z, scale x, y, z in a Track.
enum { ROT_X, ROT_Y, ROT_Z, ROT_W, MOVE_X, MOVE_Y, MOVE_Z, SCALE_X, SCALE_Y, SCALE_Z };

Track Constant(uint32_t bone) {
  Track t;
  t.bone = bone;
  t.constant[MOVE_X] = float(bone) + 0.5f;
  return t;
}

// For every length a DAT holding one motion chunk can be cut to, the chunk's tracks are found
// inside exactly when every byte they read is there, and their keys are then read from a
// buffer of exactly that length, as they are from the whole file; a motion list built on the
// whole file plays only then. The sanitizer sees any read past the cut.
TEST(MotionChunk, EveryCutIsCheckedBeforeAKeyIsRead) {
  // Two tracks: their records end at chunk offset 26 + 2 x 84 = 194, the value area (float 42
  // on, counted from the first record) after them.
  Track animated = Constant(3);
  animated.index[ROT_X] = 42;
  animated.index[ROT_Y] = 45;
  animated.index[ROT_Z] = 48;
  animated.index[ROT_W] = 51;
  animated.index[MOVE_Z] = 54;  // frames 54 .. 56: the last value ends at 26 + 4 x 57 = 254
  std::vector<float> values;
  for (int v = 0; v < 15; ++v) values.push_back(0.25f * float(v + 1));
  Track defaulted = Constant(4);  // a negative rotation index: nothing of the value area is read
  defaulted.index[ROT_Y] = -1;
  defaulted.index[MOVE_X] = 1000000;

  const struct {
    const char* name;
    Bytes chunk;
    uint32_t needed;  // bytes from the chunk start that the tracks read
  } cases[] = {
      {"values last", MotionChunk("walk", 3, 1.0f, {animated, Constant(5)}, values), 254},
      {"records last", MotionChunk("idle", 3, 1.0f, {Constant(1), Constant(2)}), 194},
      {"default rotation", MotionChunk("rest", 3, 1.0f, {defaulted, Constant(2)}), 194},
      // Without frames nothing of the value area is read.
      {"no frames", MotionChunk("none", 0, 1.0f, {animated, Constant(2)}), 194},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_GE(c.chunk.size(), c.needed);
    CDAT_CHUNK_WALKER walker(c.chunk.data(), uint32_t(c.chunk.size()));
    CDAT_CHUNK chunk;
    ASSERT_TRUE(walker.Next(chunk));
    CMOTION_CHUNK_HEADER header;
    ASSERT_TRUE(ReadMotionChunkHeader(chunk, header));
    ASSERT_EQ(header.trackOffset, 26);
    ASSERT_EQ(header.tracks, 2);
    std::vector<CMOTION_KEY> whole(size_t(header.tracks) * header.frames);
    for (uint32_t t = 0; t < header.tracks; ++t)
      for (uint32_t f = 0; f < header.frames; ++f)
        ReadMotionKey(c.chunk.data(), header.trackOffset, t, f, whole[t * header.frames + f]);

    FakeHost host;
    host.AddDat("27", "82", c.chunk);
    CCHARACTER_MODEL model;
    model.Initialize(&host);
    ASSERT_TRUE(model.BuildMotionList(Item("27", "82"), 0));
    ASSERT_EQ(model.MotionCount(), 1);

    for (uint32_t cut = 0; cut <= c.chunk.size(); ++cut) {
      SCOPED_TRACE("cut to " + std::to_string(cut));
      const std::unique_ptr<uint8_t[]> bytes(new uint8_t[cut]);
      if (cut > 0) std::memcpy(bytes.get(), c.chunk.data(), cut);
      const bool inside =
          MotionTracksInside(bytes.get(), cut, header.trackOffset, header.tracks, header.frames);
      ASSERT_EQ(inside, cut >= c.needed);
      if (!inside) continue;
      for (uint32_t t = 0; t < header.tracks; ++t)
        for (uint32_t f = 0; f < header.frames; ++f) {
          CMOTION_KEY key;
          ReadMotionKey(bytes.get(), header.trackOffset, t, f, key);
          const CMOTION_KEY& want = whole[t * header.frames + f];
          ASSERT_EQ(std::memcmp(&key.rotation, &want.rotation, sizeof key.rotation), 0);
          ASSERT_EQ(std::memcmp(&key.translation, &want.translation, sizeof key.translation), 0);
          ASSERT_EQ(std::memcmp(&key.scale, &want.scale, sizeof key.scale), 0);
          ASSERT_EQ(key.bone, want.bone);
        }
    }

    // The DAT cut after the list was built: played only while the tracks are whole.
    if (header.frames == 0) continue;
    for (uint32_t cut = 0; cut <= c.chunk.size(); ++cut) {
      SCOPED_TRACE("DAT cut to " + std::to_string(cut));
      host.files[FakeHost::Path(1, "27", "82")] = Bytes(c.chunk.begin(), c.chunk.begin() + cut);
      ASSERT_EQ(model.CombineMotions({0}), cut >= c.needed);
      ASSERT_EQ(model.frameCount, cut >= c.needed ? 3 : 0);
    }
  }
}

}  // namespace
