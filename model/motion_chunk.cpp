#include "model/motion_chunk.h"

#include "model/dat_chunks.h"

bool ReadMotionChunkHeader(const CDAT_CHUNK& chunk, CMOTION_CHUNK_HEADER& header) {
    if (!chunk.Has(0, MOTION_TRACK_RECORDS_OFFSET)) return false;
    header.tracks = ReadU16LE(chunk.start + MOTION_TRACKS_OFFSET);
    header.frames = ReadU16LE(chunk.start + MOTION_FRAMES_OFFSET);
    header.speed = ReadF32LE(chunk.start + MOTION_SPEED_OFFSET);
    header.trackOffset = int32_t(chunk.offset + MOTION_TRACK_RECORDS_OFFSET);
    return true;
}
