// Playing motions: groups side by side, weapon-skill sequences, and their refusals.
#include <gtest/gtest.h>

#include <cstring>

#include "model/character_model.h"
#include "model/motion_list.h"
#include "model_fixtures.h"

using namespace modeltest;

namespace {

// Tracks with bones first, first + 1, ...; all constant, translation x = bone.
std::vector<Track> Tracks(uint16_t count, uint32_t firstBone) {
  std::vector<Track> tracks(count);
  for (uint16_t t = 0; t < count; ++t) {
    tracks[t].bone = firstBone + t;
    tracks[t].constant[4] = float(firstBone + t);
  }
  return tracks;
}

// A "main" chunk of `length` bytes with texts at chunk offsets.
Bytes MainChunk(const char* name, size_t length,
                const std::vector<std::pair<size_t, const char*>>& texts) {
  Bytes body(length - 16, 0);
  for (const auto& t : texts)
    std::memcpy(body.data() + t.first - 16, t.second, std::strlen(t.second));
  return Chunk(0x07, body, name);
}

Bytes Filler() { return Chunk(0x01, Bytes(16, 0), "fill"); }

class MotionPlay : public ::testing::Test {
 protected:
  void SetUp() override { model.Initialize(&host); }

  CDAT_ITEM Item(const char* folder, const char* file) {
    CDAT_ITEM item;
    item.romSet = 1;
    item.folder = folder;
    item.file = file;
    return item;
  }

  // Builds the motion list from one NPC-style DAT.
  void List(const Bytes& dat) {
    host.files["1/27/82.dat"] = dat;
    ASSERT_TRUE(model.BuildMotionList(Item("27", "82"), 0));
  }

  // A playing motion, to see that a refusal leaves none.
  void SomethingPlaying() {
    model.keys.resize(4);
    model.frameCount = 2;
    model.tracksPerFrame = 2;
    model.motionSpeed = 1.0f;
  }

  void ExpectNoMotion() {
    EXPECT_EQ(model.frameCount, 0);
    EXPECT_EQ(model.tracksPerFrame, 0);
    EXPECT_EQ(model.motionSpeed, 0.0f);
    EXPECT_TRUE(model.keys.empty());
  }

  const CMOTION_KEY& Key(int32_t frame, int32_t track) {
    return model.keys[model.tracksPerFrame * frame + track];
  }

  FakeHost host;
  CCHARACTER_MODEL model;
};

}  // namespace

TEST_F(MotionPlay, CombineFillsTheSlotsOfEveryMotionSideBySide) {
  // 30 frames x 10 tracks, speed 1, translation x of track 0 from the value area;
  // 25 frames x 6 tracks, speed 0.5, track 1 with a negative rotation index.
  std::vector<Track> first = Tracks(10, 100);
  first[0].index[4] = 21 * 10;  // the first float after the track records
  std::vector<float> values;
  for (int f = 0; f < 30; ++f) values.push_back(1.5f * f);
  std::vector<Track> second = Tracks(6, 200);
  second[1].index[2] = -1;
  second[1].constant[5] = 9.0f;
  List(Join({MotionChunk("aaaa", 30, 1.0f, first, values), MotionChunk("bbbb", 25, 0.5f, second)}));
  host.reads.clear();
  model.currentFrame = 7.5f;

  ASSERT_TRUE(model.CombineMotions({0, 1}));
  EXPECT_EQ(model.tracksPerFrame, 16);
  EXPECT_EQ(model.frameCount, 25);
  EXPECT_EQ(model.motionSpeed, 0.5f);
  EXPECT_EQ(model.currentFrame, 7.5f);  // left alone
  ASSERT_EQ(model.keys.size(), 16u * 25u);
  EXPECT_EQ(host.reads.size(), 1u);  // consecutive motions of one DAT are read once
  for (int f = 0; f < 25; ++f) {
    for (int t = 0; t < 10; ++t) EXPECT_EQ(Key(f, t).bone, 100 + t);
    for (int t = 0; t < 6; ++t) EXPECT_EQ(Key(f, 10 + t).bone, 200 + t);
    EXPECT_EQ(Key(f, 0).translation.x, 1.5f * f);
    EXPECT_EQ(Key(f, 3).translation.x, 103.0f);
    EXPECT_EQ(Key(f, 3).rotation, D3DXQUATERNION(0, 0, 0, 1));
    EXPECT_EQ(Key(f, 11).rotation, D3DXQUATERNION(0, 0, 0, 0));
    EXPECT_EQ(Key(f, 11).translation, D3DXVECTOR3(0, 0, 0));
    EXPECT_EQ(Key(f, 11).scale, D3DXVECTOR3(1, 1, 1));
  }
}

TEST_F(MotionPlay, CombineLogsTheDatsWhenAskedTo) {
  List(Join({SimpleMotion("aaaa", 5, 1), SimpleMotion("bbbb", 5, 2)}));
  host.checked.insert(IDM_MOTION_DAT_NUMBERS);
  host.info.clear();
  ASSERT_TRUE(model.CombineMotions({0, 1}));
  ASSERT_EQ(host.info.size(), 1u);
  EXPECT_EQ(host.info[0],
            "the motion being displayed.1-27-82.dat in \"aaaa\"\r\n"
            "1-27-82.dat in \"bbbb\"\r\ncombined and displayed.");
  host.checked.clear();
  host.info.clear();
  ASSERT_TRUE(model.CombineMotions({1}));
  EXPECT_TRUE(host.info.empty());
}

TEST_F(MotionPlay, CombineNoneAndRefusals) {
  std::vector<Track> badValue = Tracks(1, 0);
  badValue[0].index[8] = 1000;  // scale y far past the end of the file
  std::vector<Track> negativeValue = Tracks(1, 0);
  negativeValue[0].index[5] = -1000000;  // translation y before the start of the file
  std::vector<Track> hugeValue = Tracks(1, 0);
  hugeValue[0].index[0] = 0x7FFFFFFF;
  List(Join({SimpleMotion("good", 5, 2), MotionChunk("bad1", 5, 1.0f, badValue),
             MotionChunk("bad2", 5, 1.0f, negativeValue), MotionChunk("bad3", 5, 1.0f, hugeValue),
             SimpleMotion("zero", 0, 1)}));

  SomethingPlaying();
  EXPECT_TRUE(model.CombineMotions({-1}));
  ExpectNoMotion();
  SomethingPlaying();
  EXPECT_TRUE(model.CombineMotions({}));
  ExpectNoMotion();

  const struct {
    const char* what;
    std::vector<int32_t> indices;
    bool message;
  } refused[] = {
      {"index past the list", {0, 5}, false},
      {"negative later index", {0, -1}, false},
      {"value index past the file", {0, 1}, true},
      {"negative value index", {2}, true},
      {"huge value index", {3}, true},
      {"motion without frames", {0, 4}, false},
  };
  for (const auto& c : refused) {
    SomethingPlaying();
    host.info.clear();
    EXPECT_FALSE(model.CombineMotions(c.indices)) << c.what;
    ExpectNoMotion();
    ASSERT_EQ(host.info.size(), c.message ? 1u : 0u) << c.what;
    if (c.message) {
      const std::string name = model.motions[c.indices.back()].name;
      EXPECT_EQ(host.info[0],
                "The motion \"" + name.substr(0, 4) + "\" in 1/27/82.dat is damaged.");
    }
  }
}

TEST_F(MotionPlay, CombineRefusesUnreadableShortAndOversizedDats) {
  List(Join({SimpleMotion("aaaa", 5, 3)}));
  // The file shrinks after the list was built: track records past its end.
  host.files["1/27/82.dat"].resize(40);
  SomethingPlaying();
  EXPECT_FALSE(model.CombineMotions({0}));
  ExpectNoMotion();
  host.files["1/27/82.dat"].clear();  // empty
  SomethingPlaying();
  EXPECT_FALSE(model.CombineMotions({0}));
  ExpectNoMotion();
  host.files.clear();  // gone
  SomethingPlaying();
  EXPECT_FALSE(model.CombineMotions({0}));
  ExpectNoMotion();
  EXPECT_EQ(host.info.back(), "The file 1/27/82.dat could not be found.");

  // tracks x frames beyond the key limit is refused before anything is read or allocated.
  model.motions[0].tracks = 65535;
  model.motions[0].frames = 65535;
  host.reads.clear();
  EXPECT_FALSE(model.CombineMotions({0, 0, 0}));
  EXPECT_TRUE(host.reads.empty());
  EXPECT_EQ(host.info.back(), "The motion is too long to be played.");
}

// Weapon-skill DAT: a "main" chunk naming the order, then pairs of motion chunks.
TEST_F(MotionPlay, SequencePlaysThePairsInTheOrderOfTheMainChunk) {
  const Bytes main = MainChunk("main", 176, {{130, "wsb"}, {140, "wsa"}, {158, "xyz"}});
  Bytes dat = Join(
      {Filler(), main, MotionChunk("wsa1", 10, 0.5f, Tracks(3, 20)),
       MotionChunk("xyz0", 10, 0.5f, Tracks(2, 90)), MotionChunk("wsa0", 10, 0.5f, Tracks(2, 10)),
       SimpleMotion("tiny", 2, 5),  // 2 frames: not kept
       MotionChunk("wsb1", 20, 1.0f, Tracks(2, 60)), MotionChunk("wsb0", 20, 1.0f, Tracks(3, 50)),
       MotionChunk("xyz1", 10, 0.5f, Tracks(3, 91))});
  host.files["1/200/1.dat"] = dat;
  model.currentFrame = 3.0f;
  ASSERT_TRUE(model.LoadMotionSequence(Item("200", "1")));
  // "xyz" lies in the last window positions, so that pair sorts last and is not used.
  EXPECT_EQ(model.tracksPerFrame, 5);
  EXPECT_EQ(model.frameCount, 30);
  EXPECT_EQ(model.motionSpeed, 0.5f);
  EXPECT_EQ(model.currentFrame, 3.0f);
  ASSERT_EQ(model.keys.size(), 150u);
  for (int f = 0; f < 20; ++f) {  // wsb0 (3 tracks) then wsb1 (2 tracks)
    const uint16_t bones[5] = {50, 51, 52, 60, 61};
    for (int t = 0; t < 5; ++t) EXPECT_EQ(Key(f, t).bone, bones[t]) << f << " " << t;
  }
  for (int f = 20; f < 30; ++f) {  // wsa0 (2 tracks) then wsa1 (3 tracks)
    const uint16_t bones[5] = {10, 11, 20, 21, 22};
    for (int t = 0; t < 5; ++t) EXPECT_EQ(Key(f, t).bone, bones[t]) << f << " " << t;
  }
}

TEST_F(MotionPlay, SequenceRefusals) {
  const Bytes main = MainChunk("main", 176, {{130, "aaa"}, {140, "bbb"}});
  const Bytes a0 = MotionChunk("aaa0", 10, 1.0f, Tracks(1, 0));
  const Bytes a1 = MotionChunk("aaa1", 10, 1.0f, Tracks(1, 1));
  std::vector<Track> damaged = Tracks(1, 2);
  damaged[0].index[6] = 5000;
  const struct {
    const char* what;
    Bytes dat;
    bool result;
    bool message;
  } cases[] = {
      {"no main chunk", Join({Filler(), a0, a1}), false, false},
      {"main chunk at the start", Join({main, a0, a1}), false, false},
      {"main under another name", Join({Filler(), MainChunk("Main", 176, {{130, "aaa"}}), a0, a1}),
       false, false},
      {"no motion chunk", Join({Filler(), main}), false, false},
      {"odd number",
       Join({Filler(), main, a0, a1, MotionChunk("bbb0", 10, 1.0f, Tracks(2, 0)),
             SimpleMotion("bbb1", 2, 0)}),
       false, false},
      {"frames 40 and 41",
       Join({Filler(), main, MotionChunk("aaa0", 40, 1.0f, Tracks(1, 0)),
             MotionChunk("aaa1", 41, 1.0f, Tracks(1, 1))}),
       false, false},
      {"speeds differ", Join({Filler(), main, a0, MotionChunk("aaa1", 10, 0.5f, Tracks(1, 1))}),
       false, false},
      {"track sum differs",
       Join({Filler(), main, a0, a1, MotionChunk("bbb0", 10, 1.0f, Tracks(2, 0)),
             MotionChunk("bbb1", 10, 1.0f, Tracks(1, 0))}),
       false, false},
      {"no prefix found",
       Join({Filler(), main, MotionChunk("ccc0", 10, 1.0f, Tracks(1, 0)),
             MotionChunk("ccc1", 10, 1.0f, Tracks(1, 0))}),
       true, false},
      {"value past the file", Join({Filler(), main, a0, MotionChunk("aaa1", 10, 1.0f, damaged)}),
       false, true},
      {"a good one", Join({Filler(), main, a0, a1}), true, false},
  };
  for (const auto& c : cases) {
    host.files["1/200/2.dat"] = c.dat;
    host.info.clear();
    SomethingPlaying();
    EXPECT_EQ(model.LoadMotionSequence(Item("200", "2")), c.result) << c.what;
    EXPECT_EQ(host.info.size(), c.message ? 1u : 0u) << c.what;
    if (std::string(c.what) != "a good one") ExpectNoMotion();
  }
  EXPECT_EQ(model.frameCount, 10);
  EXPECT_EQ(model.tracksPerFrame, 2);

  host.files.clear();
  SomethingPlaying();
  EXPECT_FALSE(model.LoadMotionSequence(Item("200", "2")));
  ExpectNoMotion();
  CDAT_ITEM unresolved;  // the row "No list was found." has ROM set 0
  EXPECT_FALSE(model.LoadMotionSequence(unresolved));
}

TEST_F(MotionPlay, SequenceTooLongIsRefusedBeforeAllocating) {
  // Sixteen pairs of 65535 frames with one track each: 2 x 1048560 keys.
  std::vector<Bytes> parts = {Filler(), MainChunk("main", 176, {{130, "aaa"}})};
  for (int i = 0; i < 32; ++i) parts.push_back(MotionChunk("aaa0", 65535, 1.0f, Tracks(1, 0)));
  host.files["1/200/3.dat"] = Join(parts);
  EXPECT_FALSE(model.LoadMotionSequence(Item("200", "3")));
  ExpectNoMotion();
  EXPECT_EQ(host.info.back(), "The motion is too long to be played.");
}
