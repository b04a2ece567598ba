// The markup scanner: a small state machine over a markup input stream that recognises tag
// names, attributes (with the dialect's unquoted values and start-tag shorthands: "#" id,
// "." class, "!" and "|" type, parentheses name), text with character references, comments,
// CDATA sections, processing instructions, DOCTYPE and entity declarations. It reads one UTF-16
// unit at a time with one unit of look-back; names live in fixed buffers and token text in one
// reused buffer. The token codes are shared with the script-side markup tokenizer.
#pragma once

#include <cstdint>
#include <functional>

#include "html/markup/istream.h"
#include "tool/containers/array.h"
#include "tool/text/slice.h"

namespace html {

class markup_scanner {
public:
  enum token : int {
    t_error = -1,
    t_eof = 0,
    t_start_tag = 1,  // the tag name; the attributes follow
    t_end_tag = 2,
    t_head_end = 3,  // ">" closing a start tag
    t_empty_end = 4,  // "/>" closing a start tag
    t_attribute = 5,
    t_text = 6,
    t_comment = 7,
    t_cdata = 8,
    t_pi = 9,
    t_word = 10,  // split mode only
    t_space = 11,  // split mode only
    t_doctype = 12,
    t_entity_declaration = 13,
  };

  // Appends the replacement of a reference name to the sink; false when it does not know it.
  using entity_resolver = std::function<bool(tool::chars name, tool::array<char16_t>& sink)>;
  // Records a declared entity.
  using entity_declarer = std::function<void(tool::chars name, tool::wchars value)>;

  static constexpr int32_t no_mark = INT32_MIN;
  static constexpr size_t max_name = 255;

  markup_scanner(istream& in, entity_resolver resolver, entity_declarer declarer);

  int next();
  // Raw text up to an end tag ("</" and the name, compared without regard to case, then white
  // space, attributes or "/" before ">"), CDATA sections unwrapped; the text read so far when
  // the input ends first. Script data also keeps its escapes: inside "<!--", a "<script" makes
  // its end tag text until "</script" or "-->".
  void read_raw_text(tool::wchars end_tag, bool script_data);
  // The text, value or comment of the last token; valid until the next token.
  tool::wchars take_text() const { return buffer_.to_slice(); }
  tool::chars tag_name() const { return tool::chars(tag_name_, tag_length_); }
  tool::chars attribute_name() const { return tool::chars(attribute_name_, attribute_length_); }
  // The same, zero-terminated.
  const char* attribute_name_text() {
    attribute_name_[attribute_length_] = 0;
    return attribute_name_;
  }

  istream& input() { return in_; }
  // Whether a character read past the last token waits to be read again.
  bool holds_read_ahead() const { return held_count_ != 0; }

  // Text as separate word and space tokens (the script-side tokenizer's choice).
  bool split_mode = false;
  // A DOCTYPE's internal subset ("[" to "]") is read through, its entity declarations made
  // (SVG documents, which are XML); otherwise the first ">" ends a DOCTYPE, as HTML has it.
  bool internal_subsets = false;
  // Selection marks met in the input (U+0086 start, U+0087 end): pending until text places
  // them as offsets into the buffer.
  bool start_mark_pending = false;
  bool end_mark_pending = false;
  int32_t start_mark_offset = no_mark;
  int32_t end_mark_offset = no_mark;

private:
  enum class state : uint8_t { text, attributes, output_shorthand };

  // The last held-back character, else the next from the input; selection marks are taken
  // out.
  char16_t read() {
    if (held_count_ != 0) return held_[--held_count_];
    for (;;) {
      char16_t c = in_.get();
      if ((c & 0xFFFE) != 0x86) return c;
      (c == 0x86 ? start_mark_pending : end_mark_pending) = true;
    }
  }
  // At most two characters are held back: "<" and "/" after a reference attempt.
  void hold(char16_t c) { held_[held_count_++] = c; }
  void place_marks();
  // The plain run of the input ahead (see istream::take_plain_run) into the buffer, when
  // nothing is held back.
  void take_plain_run(char16_t stop, char16_t other_stop);
  // The run of name bytes ahead (see istream::take_run_of) into the name, as far as it has
  // room; the rest of the run is passed over, as a long name's characters are.
  void take_name_run(const ascii_byte_set& set, char* name, size_t& length);

  int scan_text();
  int scan_split_run(char16_t c);
  int scan_tag_open();
  // A start or end tag whose name is a run of ASCII name bytes that something past it ends, read
  // from the bytes ahead at once; not_plain where the characters must be read one by one.
  static constexpr int not_plain = -2;
  int scan_plain_tag();
  int scan_name(char16_t first, bool end_tag);
  // The rest of a name from c, character by character (first: c is its first character),
  // and what ends it.
  int scan_name_rest(char16_t c, bool end_tag, bool first);
  int finish_name(char16_t c, bool end_tag);
  int scan_until(tool::wchars terminator, int token, int token_at_end);
  int scan_processing_instruction();
  bool skip_to_tag_end();
  int scan_doctype();
  bool scan_internal_subset();
  bool scan_subset_declaration();
  int scan_attribute();
  int scan_attribute_name(char16_t c);
  int scan_attribute_value();
  int scan_shorthand_value();
  int scan_parenthesised();
  void set_attribute_name(const char* name);

  // After "&": the reference resolved into out, or left literal. A character in `closing`
  // that ends the attempt is held back for the caller instead of being kept, and so is the
  // "<" of an end tag ("</"), which ends text.
  void scan_reference(tool::array<char16_t>& out, bool (*closing)(char16_t, char16_t), char16_t quote);
  int scan_entity_declaration();

  istream& in_;
  entity_resolver resolver_;
  entity_declarer declarer_;
  state state_ = state::text;
  char16_t held_[2] = {};
  uint8_t held_count_ = 0;
  char tag_name_[max_name];
  size_t tag_length_ = 0;
  char attribute_name_[max_name + 1];
  size_t attribute_length_ = 0;
  tool::array<char16_t> buffer_;
  tool::array<char16_t> name_units_;
  tool::array<char16_t> entity_value_;
};

}  // namespace html
