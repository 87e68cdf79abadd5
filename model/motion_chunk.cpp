/*
 * Reads motion data straight from the bytes of a DAT. The header yields the counts, the speed and
 * the file offset of the track records; MotionTracksInside must then accept those records before
 * ReadMotionKey, which checks nothing itself, reads a key. Both follow the same index rule: a
 * negative rotation index gives the whole track a default key, zero selects the constant in the
 * record, and another index starts a run of one float per frame.
 */
#include "model/motion_chunk.h"

#include "model/character_model.h"
#include "model/dat_chunks.h"

bool ReadMotionChunkHeader(const CDAT_CHUNK& chunk, CMOTION_CHUNK_HEADER& header) {
  if (!chunk.Has(0, MOTION_TRACK_RECORDS_OFFSET)) return false;
  header.tracks = ReadU16LE(chunk.start + MOTION_TRACKS_OFFSET);
  header.frames = ReadU16LE(chunk.start + MOTION_FRAMES_OFFSET);
  header.speed = ReadF32LE(chunk.start + MOTION_SPEED_OFFSET);
  header.trackOffset = int32_t(chunk.offset + MOTION_TRACK_RECORDS_OFFSET);
  return true;
}

namespace {

// Word numbers of the value indices in a track record: rotation x, y, z, w, translation x, y, z,
// scale x, y, z; each constant follows its group of indices.
const int VALUE_INDEX_WORDS[10] = {1, 2, 3, 4, 9, 10, 11, 15, 16, 17};
const int CONSTANT_WORDS[10] = {5, 6, 7, 8, 12, 13, 14, 18, 19, 20};

int32_t TrackWord(const uint8_t* record, int word) { return int32_t(ReadU32LE(record + 4 * word)); }

bool RotationIsDefault(const uint8_t* record) {
  for (int c = 0; c < 4; ++c)
    if (TrackWord(record, VALUE_INDEX_WORDS[c]) < 0) return true;
  return false;
}

}  // namespace

bool MotionTracksInside(const uint8_t* bytes, uint32_t size, int64_t trackOffset, uint32_t tracks,
                        uint32_t frames) {
  if (bytes == nullptr || trackOffset < 0) return false;
  const int64_t recordsEnd = trackOffset + int64_t(MOTION_TRACK_RECORD_SIZE) * tracks;
  if (recordsEnd > int64_t(size)) return false;
  // Without frames no value is addressed, so only the records had to fit.
  if (frames == 0) return true;
  for (uint32_t t = 0; t < tracks; ++t) {
    const uint8_t* record = bytes + trackOffset + int64_t(MOTION_TRACK_RECORD_SIZE) * t;
    if (RotationIsDefault(record)) continue;  // no value is read for such a track
    for (int c = 0; c < 10; ++c) {
      const int64_t index = TrackWord(record, VALUE_INDEX_WORDS[c]);
      if (index == 0) continue;
      // Indices count 4-byte steps from the first track record, not from the end of the records:
      // index 21 with 10 frames covers bytes 84 to 123 after trackOffset.
      const int64_t first = trackOffset + 4 * index;
      const int64_t last = trackOffset + 4 * (index + int64_t(frames) - 1);
      if (first < 0 || last + 4 > int64_t(size)) return false;
    }
  }
  return true;
}

void ReadMotionKey(const uint8_t* bytes, int64_t trackOffset, uint32_t track, uint32_t frame,
                   CMOTION_KEY& key) {
  const uint8_t* record = bytes + trackOffset + int64_t(MOTION_TRACK_RECORD_SIZE) * track;
  key.bone = uint16_t(ReadU32LE(record) & 0xFFFFu);
  if (RotationIsDefault(record)) {
    // w is 0 as well, so this is not the identity rotation, whose w is 1.
    key.rotation = D3DXQUATERNION(0.0f, 0.0f, 0.0f, 0.0f);
    key.translation = D3DXVECTOR3(0.0f, 0.0f, 0.0f);
    key.scale = D3DXVECTOR3(1.0f, 1.0f, 1.0f);
    return;
  }
  float v[10];
  for (int c = 0; c < 10; ++c) {
    const int64_t index = TrackWord(record, VALUE_INDEX_WORDS[c]);
    v[c] = index == 0 ? ReadF32LE(record + 4 * CONSTANT_WORDS[c])
                      : ReadF32LE(bytes + trackOffset + 4 * (index + int64_t(frame)));
  }
  key.rotation = D3DXQUATERNION(v[0], v[1], v[2], v[3]);
  key.translation = D3DXVECTOR3(v[4], v[5], v[6]);
  key.scale = D3DXVECTOR3(v[7], v[8], v[9]);
}
