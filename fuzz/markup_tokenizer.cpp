// Fuzzes the markup tokenizer over raw bytes: the first byte picks the encoding, whether DOCTYPE
// subsets are read (as SVG documents do) and split mode for the scanner alone; the rest is the
// markup. Every token must keep its invariants: text
// slices inside the scanner's buffer, names within their bounds, known token kinds.
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>

#include "html/markup/istream.h"
#include "html/markup/markup_tokenizer.h"
#include "html/markup/name_registries.h"

namespace {

void check(bool ok) {
  if (!ok) abort();
}

const char* const charsets[] = {"system", "utf-8", "windows-1251", "windows-1252", "shift_jis", "big5",
                                "gbk",    "euc-kr", "koi8-r",      "utf-16le",     "iso-8859-7", "oem"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  html::init_name_registries(true);
  uint8_t pick = data[0];
  tool::bytes markup(data + 1, size - 1);
  std::map<std::string, std::u16string> entities;
  auto resolver = [&](tool::chars name, tool::array<char16_t>& sink) {
    auto found = entities.find(std::string(name.start, name.length));
    if (found == entities.end() || found->second.size() > 4096) return false;
    sink.append(found->second.data(), found->second.size());
    return true;
  };
  auto declarer = [&](tool::chars name, tool::wchars value) {
    entities.emplace(std::string(name.start, name.length), std::u16string(value.start, value.length));
  };
  {
    html::istream in(markup, "fuzz:t", false);
    if (pick & 0x80) in.set_encoding(charsets[pick % std::size(charsets)]);
    html::markup_tokenizer t(in, resolver, declarer);
    t.scanner.internal_subsets = (pick & 0x40) != 0;
    for (int kind; t.next_token(kind);) {
      check(kind >= html::markup_tokenizer::start_tag && kind <= html::markup_tokenizer::comment);
      check(t.scanner.tag_name().length <= html::markup_scanner::max_name);
      check(t.scanner.attribute_name().length <= html::markup_scanner::max_name);
      if (kind == html::markup_tokenizer::text || kind == html::markup_tokenizer::comment)
        check(t.token_text.length == t.scanner.take_text().length);
    }
  }
  // The scanner alone, in split mode as the script-side tokenizer reads it.
  html::istream in(markup, "fuzz:s", true);
  html::markup_scanner s(in, resolver, declarer);
  s.split_mode = (pick & 1) != 0;
  s.internal_subsets = (pick & 0x40) != 0;
  for (int token; (token = s.next()) != html::markup_scanner::t_eof;)
    check(token >= html::markup_scanner::t_error && token <= html::markup_scanner::t_entity_declaration);
  return 0;
}
