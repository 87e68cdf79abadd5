// The header of a motion chunk, read for the motion list and for weapon-skill sequences alike.
#pragma once

#include <cstdint>

struct CDAT_CHUNK;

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
