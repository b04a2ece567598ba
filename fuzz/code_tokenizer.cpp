// Fuzzes the source-code tokenizer over text taken from the bytes (the first byte sets the
// dash-in-names flag): every token but the last consumes at least one character, so the run
// ends within the text's length; token texts never hold more than was read, and every kind is
// a token code or a character.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "tool/text/code_tokenizer.h"

using namespace tool;

namespace {

// ASCII stays itself; other bytes become units from all over the 16-bit range (surrogates and
// the boundary marker 0xFFFF included).
char16_t unit_of(uint8_t b) { return b < 0x80 ? char16_t(b) : char16_t(b << 8 | b); }

class units_source final : public code_tokenizer::source {
public:
  explicit units_source(const std::vector<char16_t>& units) : units_(units) {}
  char16_t read_next_char() override {
    if (position < units_.size()) return units_[position++];
    ++reads_past_end;
    return 0;
  }
  size_t position = 0;
  size_t reads_past_end = 0;

private:
  const std::vector<char16_t>& units_;
};

bool is_token_code(int kind) {
  return kind == code_tokenizer::number || kind == code_tokenizer::number_with_unit ||
         (kind >= code_tokenizer::string && kind <= code_tokenizer::boundary);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  std::vector<char16_t> units;
  for (size_t i = 1; i < size; ++i)
    if (data[i]) units.push_back(unit_of(data[i]));  // 0 would end the text early

  units_source in(units);
  code_tokenizer t(in);
  t.dash_in_names = data[0] & 1;
  size_t tokens = 0;
  for (int kind; (kind = t.next_token()) != code_tokenizer::end_of_text;) {
    if (++tokens > units.size()) abort();
    if (!is_token_code(kind) && (kind < 1 || kind > 0xFFFF || (kind >= 256 && kind <= 266))) abort();
    if (t.text().length > in.position) abort();
  }
  if (in.position != units.size() || in.reads_past_end > 8) abort();
  return 0;
}
