// Markup bytes of the calendar views. The first day of the week is read from the date input
// rather than from its drop-down's calendar, where the page cannot set attributes.
#include "html/behaviors/calendar_markup.h"

#include "html/behaviors/behavior_settings.h"
#include "html/dom/element.h"
#include "html/markup/tags.h"
#include "tool/text/string.h"
#include "tool/text/string_convert.h"
#include "tool/time/date_format.h"
#include "tool/unicode/utf16.h"

namespace html::behavior {

namespace {

void append_code_point(markup_buffer& out, uint32_t c) {
  uint8_t bytes[4];
  size_t n;
  if (c < 0x80) {
    bytes[0] = uint8_t(c);
    n = 1;
  } else if (c < 0x800) {
    bytes[0] = uint8_t(0xC0 | c >> 6);
    bytes[1] = uint8_t(0x80 | (c & 0x3F));
    n = 2;
  } else if (c < 0x10000) {
    bytes[0] = uint8_t(0xE0 | c >> 12);
    bytes[1] = uint8_t(0x80 | (c >> 6 & 0x3F));
    bytes[2] = uint8_t(0x80 | (c & 0x3F));
    n = 3;
  } else {
    bytes[0] = uint8_t(0xF0 | c >> 18);
    bytes[1] = uint8_t(0x80 | (c >> 12 & 0x3F));
    bytes[2] = uint8_t(0x80 | (c >> 6 & 0x3F));
    bytes[3] = uint8_t(0x80 | (c & 0x3F));
    n = 4;
  }
  out.append(bytes, n);
}

const char* entity_of(char16_t c) {
  switch (c) {
    case u'"': return "&quot;";
    case u'&': return "&amp;";
    case u'\'': return "&apos;";
    case u'<': return "&lt;";
    case u'>': return "&gt;";
    default: return nullptr;
  }
}

// The settings element: a date input's drop-down calendar (widget in popup in input) reads the
// input's settings.
element* week_settings_element(element* e) {
  element* popup = e->tag_id() == tag::id_widget ? e->parent() : nullptr;
  element* input = popup && popup->tag_id() == tag::id_popup ? popup->parent() : nullptr;
  return input && input->tag_id() == tag::id_input ? input : e;
}

}  // namespace

markup_buffer& append_escaped_utf8(markup_buffer& out, const char16_t* text) {
  for (const char16_t* p = text; p && *p; ++p) {
    if (const char* entity = entity_of(*p)) {
      append_markup(out, tool::chars(entity));
    } else if (tool::is_high_surrogate(p[0]) && tool::is_low_surrogate(p[1])) {
      append_code_point(out, 0x10000 + ((uint32_t(p[0]) - 0xD800) << 10) + (uint32_t(p[1]) - 0xDC00));
      ++p;
    } else {
      append_code_point(out, tool::is_high_surrogate(*p) || tool::is_low_surrogate(*p) ? 0xFFFD : *p);
    }
  }
  return out;
}

markup_buffer& append_markup(markup_buffer& out, tool::chars text) {
  out.append(reinterpret_cast<const uint8_t*>(text.start), text.length);
  return out;
}

tool::bytes terminate_bytes(markup_buffer& out) {
  if (out.is_empty()) return {};
  out.push(0);
  out.resize(out.length() - 1);
  return out.to_slice();
}

int first_day_of_week(element* e) {
  element* settings = week_settings_element(e);
  tool::ustring setting;
  if (read_attribute(settings, "firstdayofweek", setting)) {
    tool::wchars text = tool::trim(setting.to_slice());
    int number = 0;
    size_t i = 0;
    for (; i < text.length && text[i] >= u'0' && text[i] <= u'9'; ++i)
      if (number < 100) number = number * 10 + (text[i] - u'0');
    if (i > 0 && i == text.length && number >= 1 && number <= 7) return number - 1;
  }
  return tool::locale_first_day_of_week(settings->get_lang().to_slice());
}

}  // namespace html::behavior
