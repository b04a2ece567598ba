// Fuzzes the reader of the system fonts' facts file over arbitrary bodies, each also given the
// header a sound file has (so the checksum passes and the fields are read), and checks that what
// it accepts writes back to a file it reads again to the same bytes.
#include <zlib.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "dwrite/font_facts_file.h"

namespace {

std::string with_sound_header(std::string_view body) {
  uint32_t sum = uint32_t(crc32(crc32(0, nullptr, 0), reinterpret_cast<const Bytef*>(body.data()), uInt(body.size())));
  std::string file = "VKFF";
  for (uint32_t v : {1u, sum})
    for (int i = 0; i < 4; ++i) file.push_back(char(v >> (8 * i)));
  return file.append(body);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 20)) return 0;
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  (void)winapi::dwrite::decode_font_facts(bytes);
  std::optional<winapi::dwrite::font_facts> facts = winapi::dwrite::decode_font_facts(with_sound_header(bytes));
  if (!facts) return 0;
  std::string written = winapi::dwrite::encode_font_facts(*facts);
  std::optional<winapi::dwrite::font_facts> again = winapi::dwrite::decode_font_facts(written);
  if (!again || winapi::dwrite::encode_font_facts(*again) != written) abort();
  return 0;
}
