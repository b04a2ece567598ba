// The markup input stream: bytes of a document, and of the sources its include elements push
// into the middle of it, read as UTF-16 units. The encoding is decided from the first bytes
// (byte-order marks), or later once by the markup itself (meta charset); each included source
// checks its own byte-order mark and otherwise reads as the source that included it.
#pragma once

#include <array>
#include <cstdint>

#include "html/markup/input_decoders.h"
#include "tool/containers/array.h"
#include "tool/text/string.h"

namespace html {

// The ASCII bytes that continue a run (see istream::copy_run_of), indexed by any byte: none
// past ASCII is ever in a set.
using ascii_byte_set = std::array<bool, 256>;

class istream {
public:
  // What an include interrupted, kept until its included source is read to its end; the
  // entry owns the included bytes, so that the cursor stays valid while they are read.
  struct include_entry {
    int32_t code_page = 0;
    markup_decoder decoder;
    tool::bytes cursor;
    tool::string url;
    int32_t line = 1;
    tool::array<uint8_t> bytes;
  };

  // Bounds of one stream's includes: deeper nesting counts as a cycle; past the count or the
  // bytes the tree builder stops loading includes.
  static constexpr size_t max_include_depth = 32;
  static constexpr size_t max_includes = 10000;
  static constexpr size_t max_included_bytes = 64u << 20;

  // Units that come already decoded, from text a document holds, in place of bytes.
  class unit_source {
  public:
    // The next unit; 0 at the end.
    virtual char16_t next_unit() = 0;

  protected:
    ~unit_source() = default;
  };

  // keep_text keeps every unit read in kept_text (the debugger shows the decoded source).
  istream(tool::bytes data, const tool::string& url, bool keep_text);
  // Reads the units of the source; none of the byte runs apply.
  explicit istream(unit_source& units);
  istream(const istream&) = delete;
  istream& operator=(const istream&) = delete;

  // The next UTF-16 unit; 0 at the end of all input (a NUL character reads as U+FFFD). CR LF
  // reads as one LF; a character past U+FFFF reads as its two surrogates.
  char16_t get() {
    if (pending_count_ == 0 && keep_text == 0 && fast_ascii_ && !cursor_.empty()) {
      uint8_t b = cursor_[0];
      if (b - 1u < 0x7Fu && b != '\r') {
        cursor_.prune(1);
        if (b == '\n') ++line;
        return b;
      }
    }
    return read_unit();
  }

  // The current source's bytes ahead, where get() reads every ASCII byte but NUL and CR as
  // itself; empty where the next unit needs decoding or comes from read-ahead.
  tool::bytes plain_ahead() const {
    return pending_count_ == 0 && keep_text == 0 && fast_ascii_ ? cursor_ : tool::bytes();
  }
  // Passes n of those bytes, which hold no line feed.
  void skip_plain(size_t n) { cursor_.prune(n); }

  // The bytes ahead that get() would return one by one as themselves, up to the first that is
  // NUL, CR, past ASCII or either stop byte: taken, with their lines counted. Empty where the
  // next unit needs decoding or comes from read-ahead.
  tool::bytes take_plain_run(uint8_t stop, uint8_t other_stop);
  // The same for a run of the bytes that the set marks, which holds no NUL, CR or line feed:
  // copied to `to` as far as `room` goes, the rest passed over; its whole length.
  size_t copy_run_of(const ascii_byte_set& set, char* to, size_t room) {
    if (pending_count_ != 0 || keep_text != 0 || !fast_ascii_) return 0;
    const uint8_t* p = cursor_.start;
    size_t n = 0, copied = room < cursor_.length ? room : cursor_.length;
    for (; n < copied && set[p[n]]; ++n) to[n] = char(p[n]);
    while (n < cursor_.length && set[p[n]]) ++n;
    cursor_.prune(n);
    return n;
  }

  // Once only: the code page of a charset name becomes the stream's while it has none (0). A
  // name of a UTF-16 code page reads as UTF-8: markup already read byte by byte is not UTF-16.
  void set_encoding(tool::chars charset);
  // Reads the rest of the stream as UTF-8 (an SVG document's root tag asks for it).
  void switch_to_utf8();
  // Makes the included bytes the next input, then returns to where the stream was. An include
  // of the document itself, of a source it interrupted, or nested too deep reads an error
  // paragraph instead.
  void push_include(tool::chars document_url, tool::chars include_url, tool::array<uint8_t> bytes);
  // Whether more includes may be loaded, and of how many bytes.
  bool include_allowed(size_t bytes) const {
    return includes_ < max_includes && included_bytes_ + bytes <= max_included_bytes;
  }
  // Whether the markup is an SVG document (its first tag is svg, or its DOCTYPE names svg);
  // the stream is rewound afterwards.
  bool sniff_svg();
  // Back to the start of the stream's own data, with the encoding detected again.
  void rewind();

  // The bytes of the stream's own data.
  tool::bytes data() const { return data_; }
  size_t include_depth() const { return saved_sources_.length(); }
  // The source read now came from outside this machine: its URL or that of a source it was
  // included from is remote, or the whole stream was read as remote.
  bool reads_remote_source() const;

  tool::string url;
  // Markup from outside this machine whatever its URL says (a data: page that a remote
  // document asked for).
  bool remote_source = false;
  int32_t line = 1;
  int32_t code_page = 0;
  tool::array<char16_t> kept_text;
  int32_t keep_text = 0;

private:
  char16_t read_unit();
  // One code point of the current source, going back to the interrupted source at its end; 0
  // at the end of all input.
  char32_t next_code_point();
  void use_decoder(const markup_decoder& d);
  void detect_encoding();
  // A UTF-8 or UTF-16LE mark at the cursor: skipped, and its encoding taken.
  bool take_byte_order_mark();
  bool restore_interrupted();

  tool::bytes data_;
  tool::bytes cursor_;
  markup_decoder decoder_;
  bool fast_ascii_ = false;
  // Units read ahead and not yet returned (the low surrogate of a character past U+FFFF, or
  // the character after a CR, which may be a pair itself).
  char16_t pending_[2] = {};
  uint8_t pending_count_ = 0;
  tool::array<include_entry> saved_sources_;
  unit_source* units_ = nullptr;
  size_t includes_ = 0;
  size_t included_bytes_ = 0;
};

}  // namespace html
