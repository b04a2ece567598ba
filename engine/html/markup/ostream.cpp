// Escaping writes runs of ordinary units in one piece and each special unit as its reference.
#include "html/markup/ostream.h"

#include "tool/text/text_ops.h"

namespace html {

namespace {

// Null marks an ordinary unit, which the caller leaves in the current run.
const char* reference_of(char16_t c) {
  switch (c) {
    case u'"': return "&quot;";
    case u'&': return "&amp;";
    case u'<': return "&lt;";
    case u'>': return "&gt;";
    case u'\u00A0': return "&nbsp;";
    default: return nullptr;
  }
}

}  // namespace

void ostream::write_escaped(tool::wchars text) {
  // Start of the unwritten run: for "a<b", "a" goes out at i = 1, then "&lt;", and run becomes 2,
  // leaving "b" for the tail.
  size_t run = 0;
  for (size_t i = 0; i < text.length; ++i) {
    const char* reference = reference_of(text[i]);
    if (!reference) continue;
    // Cuts fall only at special units, so a surrogate pair is never split between two writes.
    if (i > run) write_text(tool::wchars(text.start + run, i - run));
    write_literal(tool::chars(reference));
    run = i + 1;
  }
  if (run < text.length) write_text(tool::wchars(text.start + run, text.length - run));
}

void ostream_8::write_text(tool::wchars text) { tool::append_utf8(text, buffer); }

void ostream_8::write_literal(tool::chars text) {
  buffer.append(tool::bytes(reinterpret_cast<const uint8_t*>(text.start), text.length));
}

void ostream_w::write_literal(tool::chars text) {
  // Without the uint8_t step, a signed char 0xE9 would widen to U+FFE9 instead of U+00E9.
  for (char c : text) buffer.push(char16_t(uint8_t(c)));
}

}  // namespace html
