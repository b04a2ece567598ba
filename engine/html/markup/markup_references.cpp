// Character references ("&amp;", "&#65;", "&#x42;", and names the document declares) and the
// entity declarations that define such names ("<!ENTITY name 'value'>").
#include "html/markup/markup_chars.h"
#include "html/markup/markup_scanner.h"
#include "tool/text/string.h"
#include "tool/text/text_ops.h"
#include "tool/unicode/html_entities.h"
#include "tool/unicode/utf16.h"

namespace html {

namespace {

constexpr size_t max_reference_name = 511;

// Reference and entity names are matched as UTF-8.
tool::string entity_name_text(const tool::array<char16_t>& units) { return tool::to_utf8_bom(units.to_slice(), false); }

void append_ascii_text(tool::array<char16_t>& out, const char* text) {
  for (; *text; ++text) out.push(char16_t(*text));
}

}  // namespace

void markup_scanner::scan_reference(tool::array<char16_t>& out, bool (*closing)(char16_t, char16_t), char16_t quote) {
  name_units_.clear();
  for (;;) {
    char16_t c = read();
    if (c == ';') break;
    bool full = name_units_.length() == max_reference_name;
    if (c == 0 || full || !(markup_chars::is_entity_name(c) || c == '#')) {
      // No reference: what was read is text, and what ended the attempt is read on.
      out.push('&');
      out.append(name_units_.to_slice());
      if (c == 0 || full || (closing && closing(c, quote))) {
        hold(c);
      } else if (c == '<' && !closing) {
        // An end tag after the attempt stays a tag; any other "<" is text.
        char16_t after = read();
        if (after == '/') {
          hold(after);
          hold(c);
        } else {
          out.push(c);
          hold(after);
        }
      } else {
        out.push(c);
      }
      return;
    }
    name_units_.push(c);
  }
  tool::string name = entity_name_text(name_units_);
  if (char32_t code = tool::parse_html_entity(name)) {
    char16_t units[2];
    out.append(units, size_t(tool::utf16_encode(code, units)));
    return;
  }
  if (resolver_ && resolver_(name.to_slice(), out)) return;
  out.push('&');
  out.append(name_units_.to_slice());
  out.push(';');
}

int markup_scanner::scan_entity_declaration() {
  state_ = state::text;
  char16_t c = read();
  while (markup_chars::is_space(c)) c = read();
  name_units_.clear();
  for (; markup_chars::is_entity_name(c); c = read()) name_units_.push(c);
  tool::array<char16_t> name = name_units_;
  while (markup_chars::is_space(c)) c = read();
  entity_value_.clear();
  char16_t quote = c == '"' || c == '\'' ? c : 0;
  if (quote) {
    for (;;) {
      c = read();
      if (c == 0 || c == quote) break;
      if (c == '>') {
        // The form is broken at the ">", which ends the text.
        buffer_.clear();
        append_ascii_text(buffer_, "<!ENTITY ");
        buffer_.append(name.to_slice());
        buffer_.push(' ');
        buffer_.push(quote);
        buffer_.append(entity_value_.to_slice());
        buffer_.push('>');
        return t_text;
      }
      if (c != '&') entity_value_.push(c);
      else scan_reference(entity_value_, [](char16_t u, char16_t q) { return u == q; }, quote);
    }
    if (c == quote) {
      do c = read();
      while (markup_chars::is_space(c));
      if (c == '>') {
        declarer_(entity_name_text(name).to_slice(), entity_value_.to_slice());
        return t_entity_declaration;
      }
    }
  }
  // Broken: what was read comes back as text, and the character that broke the form is read
  // again.
  buffer_.clear();
  append_ascii_text(buffer_, "<!ENTITY ");
  buffer_.append(name.to_slice());
  buffer_.push(' ');
  buffer_.append(entity_value_.to_slice());
  hold(c);
  return t_text;
}

}  // namespace html
