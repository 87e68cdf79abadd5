// The platform of an MQO-to-DAT conversion over in-memory files, shared by the conversion's
// tests and its fuzz target. DAT writes go to the host's files. No GoogleTest here.
#pragma once

#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "model_fixtures.h"
#include "mqo/convert.h"

namespace converttest {

using modeltest::Bytes;
using modeltest::FakeHost;

// Where the conversion finds its files: BASE + ".mcd", BASE + ".mqo", BASE + t + ".dds".
static const char* const BASE = "Model/robe";

class FakePlatform : public CMQO_CONVERT_PLATFORM {
 public:
  explicit FakePlatform(FakeHost& h) : host(h) {}
  FakeHost& host;
  std::map<std::string, std::string> texts;
  // Reads of these paths fail so, whether the text is there or not.
  std::map<std::string, fileio::READ_RESULT> readFailures;
  std::map<std::string, Bytes> dds;  // DXT3 blocks by path, with their size
  // When 0..255, every DDS asked for holds blocks of this byte, whatever its size.
  int ddsFill = -1;
  std::map<std::string, Bytes> backups;
  std::vector<std::string> errors, successes, ddsAsked;
  int writes = 0;
  bool failBackup = false;
  DAT_WRITE_RESULT writeResult = DAT_WRITE_OK;
  std::string chosen = std::string(BASE) + ".mcd";

  // The two text files of the conversion.
  void SetDocuments(const std::string& mcd, const std::string& mqo) {
    texts[std::string(BASE) + ".mcd"] = mcd;
    texts[std::string(BASE) + ".mqo"] = mqo;
  }

  bool ChooseMcdFile(std::string& path) override {
    if (chosen.empty()) return false;
    path = chosen;
    return true;
  }
  fileio::READ_RESULT ReadTextFile(const std::string& path, std::vector<char>& text) override {
    text.clear();
    auto failed = readFailures.find(path);
    if (failed != readFailures.end()) return failed->second;
    auto it = texts.find(path);
    if (it == texts.end()) return fileio::READ_RESULT::MISSING;
    text.assign(it->second.begin(), it->second.end());
    return fileio::READ_RESULT::READ;
  }
  void ShowError(const std::string& text) override { errors.push_back(text); }
  void ShowSuccess(const std::string& text) override { successes.push_back(text); }
  bool BackUpDat(const std::string& backupPath, const Bytes& bytes, std::string& failure) override {
    if (failBackup) {
      failure = "no room for " + backupPath;
      return false;
    }
    if (backups.count(backupPath) == 0) backups[backupPath] = bytes;
    return true;
  }
  DAT_WRITE_RESULT WriteDatFile(const std::string& path, const Bytes& bytes,
                                std::string& failure) override {
    ++writes;
    if (writeResult == DAT_WRITE_OK)
      host.files[path] = bytes;
    else
      failure = "cannot write " + path;
    return writeResult;
  }
  std::string ProgramFolder() override { return "prog/"; }
  bool ReadDxt3Blocks(const std::string& path, uint32_t width, uint32_t height, uint8_t* blocks,
                      uint32_t size) override {
    ddsAsked.push_back(path);
    if (ddsFill >= 0 && ddsFill <= 0xFF) {
      std::memset(blocks, ddsFill, size);
      return true;
    }
    auto it = dds.find(path);
    if (it == dds.end() || it->second.size() != size || width / 4 * (height / 4) * 16 != size)
      return false;
    std::memcpy(blocks, it->second.data(), size);
    return true;
  }
};

}  // namespace converttest
