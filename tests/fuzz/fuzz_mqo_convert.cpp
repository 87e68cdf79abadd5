// The conversion on arbitrary input: the first bytes pick a split of the rest into a DAT, a
// conversion-data file and an MQO document. The DAT is loaded into slot 0, converted, and the
// write must keep the DAT's size; nothing may be read or written outside the buffers.
#include <cstdint>
#include <string>
#include <vector>

#include "../unit/model_fixtures.h"
#include "../unit/mqo_convert_fixtures.h"
#include "mqo/convert.h"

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

  converttest::FakePlatform platform(host);
  platform.ddsFill = 0x5A;
  // The header of the DAT loaded above, so the fuzzer reaches the records, the document and
  // the DAT walk.
  const std::string header =
      "MQOConvertData\n[Ver]\n2.0\n[magni]\n500\n[translate]\n404\n[datfile]\n1\n27\n82\n";
  platform.SetDocuments((flags & 1) ? header + mcdText : mcdText, mqo);
  ConvertMqoToDat(model, platform);
  const std::string datPath = modeltest::FakeHost::Path(1, "27", "82");
  if (platform.writes > 0 && host.files[datPath].size() != dat.size()) __builtin_trap();
  return 0;
}
