// The SVG sniffing rule: "<svg" within 256 bytes, or within 1,024 for files named ".svg".
#include <gtest/gtest.h>

#include <string>

#include "gool/svg_reader.h"

namespace {

TEST(SvgSniffing, TheTagWithin256BytesOr1024ForSvgNames) {
  struct row {
    size_t padding;
    const char* url;
    bool sniffed;
  } rows[] = {
      {0, "a.png", true}, {300, "a.svg", true}, {300, "a.png", false}, {1100, "a.svg", false}, {0, "", true},
  };
  for (const row& r : rows) {
    std::string bytes = std::string(r.padding, ' ') + "<svg/>";
    EXPECT_EQ(gool::svg_bytes_sniffed(tool::bytes(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), r.url),
              r.sniffed)
        << r.padding << " " << r.url;
  }
  // A short file named .svg without the tag: its preamble is printed without reading past it.
  const uint8_t tiny[] = {'<', 'p', '>'};
  EXPECT_FALSE(gool::svg_bytes_sniffed(tool::bytes(tiny, sizeof tiny), "tiny.svg"));
}

}  // namespace
