// The conversion on arbitrary input: the first bytes pick a split of the rest into a DAT, a
// conversion-data file and an MQO document. The DAT is loaded into slot 0, converted, and the
// write must keep the DAT's size; nothing may be read or written outside the buffers.
#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "../unit/model_fixtures.h"
#include "mqo/convert.h"

namespace {

class Platform : public CMQO_CONVERT_PLATFORM {
 public:
  std::map<std::string, std::string> texts;
  std::vector<uint8_t> written;
  bool wrote = false;
  bool ChooseMcdFile(std::string& path) override {
    path = "m.mcd";
    return true;
  }
  bool ReadTextFile(const std::string& path, std::vector<char>& text) override {
    auto it = texts.find(path);
    if (it == texts.end()) return false;
    text.assign(it->second.begin(), it->second.end());
    return true;
  }
  void ShowError(const std::string&) override {}
  void ShowSuccess(const std::string&) override {}
  bool BackUpDat(const std::string&, const std::vector<uint8_t>&, std::string&) override {
    return true;
  }
  DAT_WRITE_RESULT WriteDatFile(const std::string&, const std::vector<uint8_t>& bytes,
                                std::string&) override {
    written = bytes;
    wrote = true;
    return DAT_WRITE_OK;
  }
  std::string ProgramFolder() override { return "p/"; }
  bool ReadDxt3Blocks(const std::string&, uint32_t, uint32_t, uint8_t* blocks,
                      uint32_t size) override {
    std::memset(blocks, 0x5A, size);
    return true;
  }
};

}  // namespace

// Input: a flag byte (bit 0: put a valid header before the conversion-data text), the DAT
// size and the conversion-data size (16-bit little-endian each, cut to what is there), then the
// DAT, the conversion-data text and the MQO document.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 5) return 0;
  const uint8_t flags = data[0];
  const uint8_t* p = data + 5;
  const size_t rest = size - 5;
  size_t d = static_cast<size_t>(data[1]) | static_cast<size_t>(data[2]) << 8;
  size_t m = static_cast<size_t>(data[3]) | static_cast<size_t>(data[4]) << 8;
  if (d > rest) d = rest;
  if (m > rest - d) m = rest - d;
  const std::vector<uint8_t> dat(p, p + d);
  const std::string mcdText(reinterpret_cast<const char*>(p + d), m);
  const std::string mqo(reinterpret_cast<const char*>(p + d + m), rest - d - m);

  modeltest::FakeHost host;
  host.AddDat("27", "82", dat);
  CCHARACTER_MODEL model;
  model.Initialize(&host);
  model.LoadSlot(0, modeltest::Item("27", "82"), 1);

  Platform platform;
  // The header of the DAT loaded above, so the fuzzer reaches the records, the document and
  // the DAT walk.
  const std::string header =
      "MQOConvertData\n[Ver]\n2.0\n[magni]\n500\n[translate]\n404\n[datfile]\n1\n27\n82\n";
  platform.texts["m.mcd"] = (flags & 1) ? header + mcdText : mcdText;
  platform.texts["m.mqo"] = mqo;
  ConvertMqoToDat(model, platform);
  if (platform.wrote && platform.written.size() != dat.size()) __builtin_trap();
  return 0;
}
