// The markup output stream that nodes write themselves to as HTML: text as it is, literal
// markup punctuation and names, and text with the five markup characters escaped. Nodes choose
// between plain and escaped text by the stream's escape-text byte, which every writer that
// changes it puts back when it is done (escape_scope).
#pragma once

#include <cstdint>

#include "tool/containers/array.h"
#include "tool/text/slice.h"
#include "tool/text/string.h"

namespace html {

class ostream {
public:
  virtual ~ostream() = default;
  virtual void write_text(tool::wchars text) = 0;
  // 8-bit characters, each written as one character.
  virtual void write_literal(tool::chars text) = 0;
  // The text with '"', '&', '<', '>' and U+00A0 as their character references.
  void write_escaped(tool::wchars text);
  // The units written so far.
  virtual size_t length() const = 0;

  // Node text goes through write_escaped while this is set.
  void write_node_text(tool::wchars text) {
    if (escape_text)
      write_escaped(text);
    else
      write_text(text);
  }

  tool::string name;
  uint8_t escape_text = 0;
  // Set for markup that leaves the document (copying, dragging): a password field's "value"
  // is not written, so that its characters never reach another program.
  bool withholds_passwords = false;
};

// Sets the escape-text byte for its lifetime.
class escape_scope {
public:
  escape_scope(ostream& out, bool escape) : out_(out), saved_(out.escape_text) { out.escape_text = escape ? 1 : 0; }
  ~escape_scope() { out_.escape_text = saved_; }
  escape_scope(const escape_scope&) = delete;
  escape_scope& operator=(const escape_scope&) = delete;

private:
  ostream& out_;
  uint8_t saved_;
};

// UTF-8 output. A surrogate pair is written as the one character it encodes, and a lone
// surrogate as U+FFFD, so that the bytes are always valid UTF-8.
class ostream_8 final : public ostream {
public:
  void write_text(tool::wchars text) override;
  void write_literal(tool::chars text) override;
  size_t length() const override { return buffer.length(); }
  tool::array<uint8_t> buffer;
};

// UTF-16 output.
class ostream_w final : public ostream {
public:
  void write_text(tool::wchars text) override { buffer.append(text); }
  void write_literal(tool::chars text) override;
  size_t length() const override { return buffer.length(); }
  tool::array<char16_t> buffer;
};

}  // namespace html
