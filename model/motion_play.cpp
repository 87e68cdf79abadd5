// Playing motions: a group of motions side by side, or the motion sequence of a weapon-skill DAT.
#include <algorithm>
#include <cstring>
#include <string>

#include "base/common.h"
#include "model/character_model.h"
#include "model/dat_chunks.h"
#include "model/model_host.h"
#include "model/motion_list.h"
#include "model/text_compare.h"

namespace {

// Fills the key table that ComputePose reads, stored frame by frame with all tracks of a frame
// together. CombineMotions sets the tracks of several motions side by side over shared frames,
// while LoadMotionSequence joins pairs of chunks end to end in the order their names occur in the
// "main" chunk. Both call SetNoMotion first, check sizes and records before reading keys, and fill
// a local table. That table and its counts are handed over only at the end, so a failure part way
// never leaves a half-filled table in use.
const char* const MOTION_TOO_LONG_TEXT = "The motion is too long to be played.";

std::string DamagedMotionText(const char* name, const std::string& path) {
  // The bound of 4 also drops the running number from a list entry's name: "abcd0007" is shown as
  // "abcd".
  return "The motion \"" + std::string(name, strnlen(name, 4)) + "\" in " + path + " is damaged.";
}

// Whether a table of tracks x frames keys stays within the limit (a table without tracks
// still counts one key per frame, so the frame count stays bounded too).
bool KeyTableFits(uint64_t tracks, uint64_t frames) {
  // The product is taken in 64 bits so it can't wrap before the test. 200 tracks by 10000 frames
  // just fit; one more frame does not.
  return std::max<uint64_t>(tracks, 1) * frames <= MOTION_KEY_LIMIT;
}

// The "main" chunk's name test: its 4 name bytes as a zero-terminated text.
bool IsMainChunk(const CDAT_CHUNK& chunk) {
  return CompareLocaleText(ChunkNameText(chunk).c_str(), "main") == 0;
}

// Where the first 3 characters of `name` occur in the "main" chunk after its first 124 bytes;
// 0xFFFFFFFF when not found or found only in the last window positions.
uint32_t FindInMainChunk(const uint8_t* bytes, uint32_t mainStart, uint32_t mainLength,
                         const char* name) {
  char key[4] = {0, 0, 0, 0};
  std::strncpy(key, name, 3);
  // Stopping 16 bytes before the end keeps the 3-byte copy inside the chunk. A chunk of 140 bytes
  // or fewer has no position to test.
  const uint64_t searchEnd = uint64_t(mainStart) + mainLength - 16;  // mainLength >= 16
  for (uint64_t p = uint64_t(mainStart) + 124; p < searchEnd; ++p) {
    char window[4] = {0, 0, 0, 0};
    std::memcpy(window, bytes + p, 3);
    if (CompareLocaleText(window, key) == 0) {
      // A hit needs 20 bytes up to the chunk's end, which rules out the last three positions the
      // loop reaches. Later positions would have even less room, so the search ends here.
      if (p + 20 <= uint64_t(mainStart) + mainLength) return uint32_t(p);
      return 0xFFFFFFFFu;
    }
  }
  return 0xFFFFFFFFu;
}

}  // namespace

bool CCHARACTER_MODEL::CombineMotions(const std::vector<int32_t>& indices) {
  SetNoMotion();
  // The "None" group holds the single index -1 and ends here as a success without a motion.
  if (indices.empty() || indices[0] < 0) return true;
  if (owner == nullptr) return false;

  // Every index must name a motion of the current list; a failed build leaves none.
  for (int32_t index : indices)
    if (index < 0 || size_t(index) >= motions.size()) return false;

  uint32_t frames = motions[indices[0]].frames;
  float speed = motions[indices[0]].speed;
  uint64_t tracks = 0;
  for (int32_t index : indices) {
    const CMOTION_ENTRY& e = motions[index];
    tracks += e.tracks;
    // The shortest motion sets the length: 30 and 24 frames give 24, and the longer one is cut.
    // The lowest speed applies to all.
    frames = std::min<uint32_t>(frames, e.frames);
    speed = std::min(speed, e.speed);
  }
  // A motion without frames would leave tracks the pose could not read.
  if (frames == 0) return false;
  if (!KeyTableFits(tracks, frames)) {
    owner->ShowInfo(MOTION_TOO_LONG_TEXT);
    return false;
  }

  const bool show = owner->IsMenuChecked(IDM_MOTION_DAT_NUMBERS);
  std::string log;
  std::vector<CMOTION_KEY> table(size_t(tracks * frames));
  std::vector<uint8_t> held;
  uint32_t heldSize = 0;
  CDAT_ITEM heldDat;
  std::string path;
  bool holding = false;
  uint32_t base = 0;
  for (int32_t index : indices) {
    const CMOTION_ENTRY& e = motions[index];
    CDAT_ITEM dat;
    dat.romSet = e.romSet;
    dat.folder = e.folder;
    dat.file = e.file;
    // Only the last DAT read is kept, so neighbouring motions from one file share a single read.
    if (!holding || dat.romSet != heldDat.romSet || dat.folder != heldDat.folder ||
        dat.file != heldDat.file) {
      holding = false;
      if (!ReadItemDat(*owner, dat, held, heldSize, true, &path)) return false;
      heldDat = dat;
      holding = true;
    }
    if (heldSize == 0) return false;
    // Checks just the shared frames, the only ones read below, not all that the entry claims.
    if (!MotionTracksInside(held.data(), heldSize, e.trackOffset, e.tracks, frames)) {
      owner->ShowInfo(DamagedMotionText(e.name, path).c_str());
      return false;
    }
    // With 10 and 6 tracks a row holds 16 keys; track 2 of the second motion at frame 3 lands at
    // 16 * 3 + 10 + 2 = 60. ComputePose applies tracks in row order, so the order of the indices
    // matters where motions share a bone.
    for (uint32_t t = 0; t < e.tracks; ++t)
      for (uint32_t f = 0; f < frames; ++f)
        ReadMotionKey(held.data(), e.trackOffset, t, f, table[size_t(tracks) * f + base + t]);
    base += e.tracks;
    if (show)
      log += IntToString(e.romSet, INT_TEXT_SIGNED) + "-" + e.folder + "-" + e.file + ".dat in \"" +
             std::string(e.name, strnlen(e.name, 4)) + "\"\r\n";
  }

  keys.swap(table);
  frameCount = int32_t(frames);
  tracksPerFrame = int32_t(tracks);
  motionSpeed = speed;
  if (show)
    owner->ShowInfo(("the motion being displayed." + log + "combined and displayed.").c_str());
  return true;
}

bool CCHARACTER_MODEL::LoadMotionSequence(const CDAT_ITEM& item) {
  SetNoMotion();
  if (owner == nullptr) return false;
  std::string path;
  std::vector<uint8_t> bytes;
  uint32_t size = 0;
  if (!ReadItemDat(*owner, item, bytes, size, true, &path)) return false;

  uint32_t mainStart = 0, mainLength = 0;
  std::vector<CMOTION_CHUNK> chunks;
  CDAT_CHUNK_WALKER walker(bytes.data(), size);
  CDAT_CHUNK chunk;
  CMOTION_CHUNK_HEADER header;
  while (walker.Next(chunk)) {
    if (chunk.type == CHUNK_TYPE_MAIN && IsMainChunk(chunk)) {
      // If several chunks pass the test, the last one in the file counts.
      mainStart = chunk.offset;
      mainLength = chunk.length;
    } else if (chunk.type == CHUNK_TYPE_MOTION && ReadMotionChunkHeader(chunk, header)) {
      CMOTION_CHUNK c;
      std::memset(c.name, 0, sizeof c.name);
      const std::string name = ChunkNameText(chunk);
      std::memcpy(c.name, name.data(), name.size());
      c.trackOffset = header.trackOffset;
      // Filled in after the walk, because the "main" chunk may come after the motions.
      c.position = 0xFFFFFFFFu;
      c.tracks = header.tracks;
      c.frames = header.frames;
      c.speed = header.speed;
      // Dropped before the even-count test below, so very short motions don't upset the pairing.
      if (c.frames > 2) chunks.push_back(c);
    }
  }
  if (mainStart == 0 || chunks.empty() || chunks.size() % 2 != 0) return false;

  // Names that differ only in their fourth character get the same position; the sort then orders
  // them by name, which puts the two halves of a pair next to each other.
  for (CMOTION_CHUNK& c : chunks)
    c.position = FindInMainChunk(bytes.data(), mainStart, mainLength, c.name);
  // Stable, so that chunks of equal position and name keep their order in the file.
  std::stable_sort(chunks.begin(), chunks.end(),
                   [](const CMOTION_CHUNK& a, const CMOTION_CHUNK& b) {
                     return CompareMotionChunks(&a, &b) < 0;
                   });

  const uint32_t tracks = uint32_t(chunks[0].tracks) + chunks[1].tracks;
  size_t usedPairs = 0;
  uint64_t frames = 0;
  for (size_t p = 0; p + 1 < chunks.size(); p += 2) {
    const CMOTION_CHUNK& a = chunks[p];
    const CMOTION_CHUNK& b = chunks[p + 1];
    // Unplaced chunks sort last, so nothing from here on is played, and mismatches among them do
    // no harm.
    if (a.position == 0xFFFFFFFFu) break;
    // Written as a negated equality so that a speed that is not a number fails too. Each pair must
    // have the first pair's track total, since all rows of the table have one width.
    if (a.frames != b.frames || !(a.speed == b.speed) || uint32_t(a.tracks) + b.tracks != tracks)
      return false;
    frames += a.frames;
    ++usedPairs;
  }
  // No name occurs in "main": a success that leaves no motion set.
  if (usedPairs == 0) return true;
  if (!KeyTableFits(tracks, frames)) {
    owner->ShowInfo(MOTION_TOO_LONG_TEXT);
    return false;
  }

  std::vector<CMOTION_KEY> table(size_t(uint64_t(tracks) * frames));
  uint32_t firstFrame = 0;
  for (size_t p = 0; p < usedPairs; ++p) {
    uint32_t slot = 0;
    for (size_t half = 0; half < 2; ++half) {
      const CMOTION_CHUNK& c = chunks[2 * p + half];
      if (!MotionTracksInside(bytes.data(), size, c.trackOffset, c.tracks, c.frames)) {
        owner->ShowInfo(DamagedMotionText(c.name, path).c_str());
        return false;
      }
      // With pairs of 10 + 6 tracks and a first pair of 30 frames, track 2 at frame 4 of the
      // second pair's second chunk goes to 16 * (30 + 4) + 10 + 2 = 556.
      for (uint32_t t = 0; t < c.tracks; ++t)
        for (uint32_t f = 0; f < c.frames; ++f)
          ReadMotionKey(bytes.data(), c.trackOffset, t, f,
                        table[size_t(tracks) * (firstFrame + f) + slot + t]);
      slot += c.tracks;
    }
    firstFrame += chunks[2 * p].frames;
  }

  keys.swap(table);
  tracksPerFrame = int32_t(tracks);
  frameCount = int32_t(frames);
  // Speeds must match within a pair but may differ between pairs; the last used pair's speed holds
  // for the whole sequence.
  motionSpeed = chunks[2 * usedPairs - 1].speed;
  return true;
}
