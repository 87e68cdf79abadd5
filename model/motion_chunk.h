// The motion chunk: its header, read for the motion list and for weapon-skill sequences alike,
// and its track records and values, read for the key table.
#pragma once

#include <cstdint>

struct CDAT_CHUNK;
struct CMOTION_KEY;

// Motion chunk body: counts and speed, then the 84-byte track records, then the value area.
static const uint32_t MOTION_TRACKS_OFFSET = 18;
static const uint32_t MOTION_FRAMES_OFFSET = 20;
static const uint32_t MOTION_SPEED_OFFSET = 22;
static const uint32_t MOTION_TRACK_RECORDS_OFFSET = 26;
static const uint32_t MOTION_TRACK_RECORD_SIZE = 84;

struct CMOTION_CHUNK_HEADER {
  uint16_t tracks = 0;      // track count, word at 18
  uint16_t frames = 0;      // frame count, word at 20
  float speed = 0.0f;       // float at 22
  int32_t trackOffset = 0;  // file offset of the first track record (chunk offset 26)
};

// False for a chunk too short to hold its counts and speed: such a chunk has no motion. The
// counts are not checked here: MotionTracksInside checks the records before any is read.
bool ReadMotionChunkHeader(const CDAT_CHUNK& chunk, CMOTION_CHUNK_HEADER& header);

// Whether `tracks` track records from `trackOffset` lie inside the file and every value that
// their indices address for frames 0 .. frames - 1 does too.
bool MotionTracksInside(const uint8_t* bytes, uint32_t size, int64_t trackOffset, uint32_t tracks,
                        uint32_t frames);

// The key of track `track` at frame `frame`; the track must have passed MotionTracksInside.
void ReadMotionKey(const uint8_t* bytes, int64_t trackOffset, uint32_t track, uint32_t frame,
                   CMOTION_KEY& key);
