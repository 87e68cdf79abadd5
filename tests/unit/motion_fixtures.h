// Small in-memory DAT files and a fake application host for the motion tests.
#pragma once

#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "model/character_model.h"
#include "model/model_host.h"

namespace motiontest {

using Bytes = std::vector<uint8_t>;

inline void PutU16(Bytes& b, size_t at, uint16_t v) {
    b[at] = uint8_t(v);
    b[at + 1] = uint8_t(v >> 8);
}
inline void PutU32(Bytes& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = uint8_t(v >> (8 * i));
}
inline void PutF32(Bytes& b, size_t at, float f) {
    uint32_t v;
    std::memcpy(&v, &f, 4);
    PutU32(b, at, v);
}

// A chunk: 16-byte header (name, type and length word) and the body from offset 16, padded to
// a multiple of 16 bytes.
inline Bytes Chunk(const char* name, uint8_t type, const Bytes& body) {
    size_t length = 16 + body.size();
    length = (length + 15) / 16 * 16;
    Bytes c(length, 0);
    std::memcpy(c.data(), name, strnlen(name, 4));
    PutU32(c, 4, uint32_t(type) | uint32_t(length / 16) << 7);
    if (!body.empty()) std::memcpy(c.data() + 16, body.data(), body.size());
    return c;
}

// One track record: value indices and constants of rotation x y z w, translation, scale.
struct Track {
    uint32_t bone = 0;
    int32_t index[10] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    float constant[10] = {0, 0, 0, 1, 0, 0, 0, 1, 1, 1};
};

// A motion chunk (type 0x2B) with its track records and value floats.
inline Bytes MotionChunk(const char* name, uint16_t frames, float speed,
                         const std::vector<Track>& tracks, const std::vector<float>& values = {}) {
    Bytes body(10 + 84 * tracks.size() + 4 * values.size(), 0);
    // body offset = chunk offset - 16
    PutU16(body, 2, uint16_t(tracks.size()));
    PutU16(body, 4, frames);
    PutF32(body, 6, speed);
    static const int indexWords[10] = {1, 2, 3, 4, 9, 10, 11, 15, 16, 17};
    static const int constantWords[10] = {5, 6, 7, 8, 12, 13, 14, 18, 19, 20};
    for (size_t t = 0; t < tracks.size(); ++t) {
        const size_t rec = 10 + 84 * t;
        PutU32(body, rec, tracks[t].bone);
        for (int c = 0; c < 10; ++c) {
            PutU32(body, rec + 4 * indexWords[c], uint32_t(tracks[t].index[c]));
            PutF32(body, rec + 4 * constantWords[c], tracks[t].constant[c]);
        }
    }
    for (size_t v = 0; v < values.size(); ++v) PutF32(body, 10 + 84 * tracks.size() + 4 * v, values[v]);
    return Chunk(name, 0x2B, body);
}

// A motion chunk whose tracks are all constant (bone = track number).
inline Bytes SimpleMotion(const char* name, uint16_t frames, uint16_t trackCount, float speed = 1.0f) {
    std::vector<Track> tracks(trackCount);
    for (uint16_t t = 0; t < trackCount; ++t) tracks[t].bone = t;
    return MotionChunk(name, frames, speed, tracks);
}

inline Bytes Join(const std::vector<Bytes>& parts) {
    Bytes all;
    for (const Bytes& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

// Application services over an in-memory file set; paths are "romSet/folder/file".
class CFAKE_HOST : public CMODEL_HOST {
 public:
    std::map<std::string, Bytes> files;
    std::vector<std::string> info;
    std::vector<std::string> reads;
    bool showAnimationNumbers = false;

    static std::string PathOf(uint8_t romSet, const std::string& folder, const std::string& file) {
        return std::to_string(romSet) + "/" + folder + "/" + file;
    }

    bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& bytes, uint32_t& size) override {
        reads.push_back(path);
        auto it = files.find(path);
        if (it == files.end()) {
            info.push_back("The file " + path + " could not be found.");
            return false;
        }
        bytes = it->second;
        size = uint32_t(bytes.size());
        return true;
    }
    std::string MakeDatPath(const CDAT_ITEM& item) override {
        if (item.romSet == 0) return "";
        return PathOf(item.romSet, item.folder, item.file);
    }
    bool ResolveItemFile(CDAT_ITEM&) override { return false; }
    void ResolveItemFileId(CDAT_ITEM& item) override { item.fileId = -1; }
    void ShowInfo(const char* text) override { info.push_back(text ? text : "(help)"); }
    void SetControlText(int, const std::string&) override {}
    bool IsMenuChecked(unsigned id) override {
        return id == IDM_MOTION_DAT_NUMBERS && showAnimationNumbers;
    }
    int GetControlValue(int) override { return 0; }
    float GetMsPerFrame() override { return 40.0f; }
    float GetMotionSpeedFactor() override { return 1.0f; }
    CTEXTURE_FACTORY* GetTextureFactory() override { return nullptr; }
};

}  // namespace motiontest
