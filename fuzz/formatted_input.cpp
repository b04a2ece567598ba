// Fuzzes formatted input with a format and an input taken from the bytes (split at the first
// 0x01 byte): the run must end, assign no more fields than the format has conversions, and
// hand out no more characters or counts than the input holds. The narrow integer reader runs
// over the same bytes and must leave a suffix of them.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "tool/format/formatted_input.h"

using namespace tool;

namespace {

// ASCII stays itself; other bytes become units from all over the 16-bit range (surrogates and
// 0xFFFF included).
char16_t unit_of(uint8_t b) { return b < 0x80 ? char16_t(b) : char16_t(b << 8 | b); }

class checking_sink final : public scan_sink {
public:
  explicit checking_sink(size_t input_length) : limit_(input_length) {}

  void put_text(const char16_t* chars, size_t length) override {
    if (!chars || length == 0) abort();
    taken_ += length;
    if (taken_ > limit_) abort();
  }
  void put_double(double) override {}
  void put_float(float) override {}
  void put_long(int32_t) override {}
  void put_long_signed(int32_t n) override { check_count(n); }
  void put_int(int32_t) override {}
  void put_int_signed(int32_t) override {}  // %n or an integer %N: either way any value
  void put_short(int16_t) override {}
  void put_short_signed(int16_t n) override { check_count(n); }

private:
  void check_count(int32_t n) const {
    if (n < 0 || size_t(n) > limit_) abort();
  }
  size_t limit_;
  size_t taken_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<char16_t> format, input;
  size_t i = 0;
  for (; i < size && data[i] != 0x01; ++i) format.push_back(unit_of(data[i]));
  for (++i; i < size; ++i) input.push_back(unit_of(data[i]));

  size_t conversions = 0;
  for (char16_t c : format) conversions += c == u'%';
  text_scan_source in(wchars(input.data(), input.size()));
  checking_sink out(input.size());
  int assigned = scan_formatted(in, out, wchars(format.data(), format.size()));
  if (assigned < 0 || size_t(assigned) > conversions) abort();

  chars text(reinterpret_cast<const char*>(data), size);
  chars s = text;
  int32_t n = 0;
  bool ok = parse_int(s, n);
  if (s.start < text.start || s.start + s.length != text.start + text.length) abort();
  if (ok && s.start == text.start) abort();
  return 0;
}
