// Fuzzes the choice of an encoding: start-of-data detection, SVG sniffing (which must rewind
// the stream to read the same units again), and meta charset and http-equiv choices during a
// parse. Reading never yields a unit after the end, and every code point past U+FFFF comes as a
// well-formed surrogate pair.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "html/dom/document.h"
#include "html/markup/istream.h"
#include "html/markup/name_registries.h"
#include "html/markup/tags.h"
#include "html/markup/tree_builder.h"
#include "tool/debug_output.h"

namespace {

void check(bool ok) {
  if (!ok) abort();
}

std::vector<char16_t> read_all(html::istream& in) {
  std::vector<char16_t> units;
  for (char16_t u; (u = in.get()) != 0;) units.push_back(u);
  return units;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool silenced = (tool::set_debug_output(nullptr, nullptr), true);
  (void)silenced;
  html::init_name_registries(true);
  tool::bytes bytes(data, size);
  html::istream in(bytes, "fuzz:c", false);
  std::vector<char16_t> first = read_all(in);
  in.rewind();
  bool svg = in.sniff_svg();
  std::vector<char16_t> again = read_all(in);
  check(first == again);
  if (in.code_page == html::code_page_utf8 || in.code_page == html::code_page_utf16le) {
    for (size_t i = 0; i < again.size(); ++i) {
      char16_t u = again[i];
      if (u >= 0xD800 && u <= 0xDBFF) check(i + 1 < again.size() && again[i + 1] >= 0xDC00 && again[i + 1] <= 0xDFFF);
      if (u >= 0xDC00 && u <= 0xDFFF) check(i > 0 && again[i - 1] >= 0xD800 && again[i - 1] <= 0xDBFF);
    }
  }
  html::istream parse_in(bytes, "fuzz:c", false);
  tool::handle<html::document> doc(new html::document(u"fuzz:c", svg ? html::tag::id_svg : html::tag::id_html));
  html::parse_document(nullptr, parse_in, doc.ptr());
  return 0;
}
