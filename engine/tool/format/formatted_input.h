// Formatted input: the scanf-style reader behind the script runtime's scanf. A wide format is
// walked over a stream of wide characters and each converted field goes to a value sink, so
// that the caller decides what the fields become.
//
// Conversions: d u (decimal), o (octal), x X (hexadecimal, optional "0x"), b (binary), i (base
// from the prefix), e E f g G (floating), N (an integer when the text has neither "." nor an
// exponent, else floating), s, c, [set], n; "*" suppresses the assignment; a decimal width;
// sizes "h", "l", "L". White space in the format skips white space in the input.
#pragma once

#include <cstddef>
#include <cstdint>

#include "tool/text/slice.h"

namespace tool {

// The characters to read, with room for one pushed-back character that is returned before the
// source is asked again.
class scan_source {
public:
  // The next character; false at the end of the input.
  virtual bool get_char(char16_t& c) = 0;

  bool read(char16_t& c) {
    if (!has_pushed_back_) return get_char(c);
    has_pushed_back_ = false;
    c = pushed_back_;
    return true;
  }
  void push_back(char16_t c) {
    pushed_back_ = c;
    has_pushed_back_ = true;
  }

protected:
  ~scan_source() = default;

private:
  char16_t pushed_back_ = 0;
  bool has_pushed_back_ = false;
};

// Reads wide text held by the caller.
class text_scan_source final : public scan_source {
public:
  explicit text_scan_source(wchars text) : rest_(text) {}
  bool get_char(char16_t& c) override {
    if (rest_.empty()) return false;
    c = rest_[0];
    rest_.prune(1);
    return true;
  }

private:
  wchars rest_;
};

// Where the converted fields go; which operation receives a field depends on its conversion
// and size.
class scan_sink {
public:
  virtual void put_text(const char16_t* chars, size_t length) = 0;  // %s, %c, %[
  virtual void put_double(double d) = 0;                            // floating, size l or L
  virtual void put_float(float f) = 0;                              // floating without size
  virtual void put_long(int32_t n) = 0;                             // integer, size l
  virtual void put_long_signed(int32_t n) = 0;                      // %ln
  virtual void put_int(int32_t n) = 0;                              // integer without size
  virtual void put_int_signed(int32_t n) = 0;                       // %n, and %N read as an integer
  virtual void put_short(int16_t n) = 0;                            // integer, size h
  virtual void put_short_signed(int16_t n) = 0;                     // %hn

protected:
  ~scan_sink() = default;
};

// Runs the format over the source and returns the number of fields assigned; a mismatch ends
// the run, leaving a numeric or set field's offending character pushed back.
int scan_formatted(scan_source& in, scan_sink& out, wchars format);

// A signed integer at the front of narrow text: an optional "-" or "+", then white space, then
// decimal digits (no second sign); the value wraps past 32 bits. False without digits. The
// slice advances past what was read.
bool parse_int(chars& s, int32_t& result);

}  // namespace tool
