// Presentational attribute readers: lengths in dips, the border's whole number, colour names
// and the alignment keyword.
#include "html/style/presentational_attributes.h"

#include "html/css/color_text.h"
#include "html/dom/attribute_list.h"
#include "html/style/keyword_tables.h"
#include "html/style/style_markers.h"
#include "tool/format/number_parse.h"

namespace html::presentational {

namespace {

// An absent attribute returns the default length untouched. The outcome of the parse is not
// checked, so the caller judges by the length alone.
length attribute_length(const attribute_list& a, uint32_t id) {
  length l;
  tool::ustring text;
  if (a.try_get(id, text)) l.parse(text.to_slice(), length::mode_dip);
  return l;
}

}  // namespace

length width_length(const attribute_list& a) { return attribute_length(a, id_width); }
length height_length(const attribute_list& a) { return attribute_length(a, id_height); }

int32_t border_width(const attribute_list& a) {
  tool::ustring text;
  if (!a.try_get(id_border, text)) return border_absent;
  if (text.is_empty()) return 1;
  // The parser moves this slice past the digits it reads, and what remains decides the result:
  // "12" leaves nothing and gives 12, "12px" leaves "px" and gives border_absent.
  tool::wchars rest = text.to_slice();
  int32_t n = 0;
  if (!tool::parse_int32(rest, n, 10)) return 0;
  return rest.empty() ? n : border_absent;
}

// The unset colour here means only that the attribute is absent; a present text gets whatever the
// colour parser answers for it.
gool::color_ref color_of(const attribute_list& a, uint32_t id) {
  tool::ustring text;
  return a.try_get(id, text) ? parse_color_name_value(text.to_slice()) : gool::color_unset;
}

int32_t text_align(const attribute_list& a) {
  tool::ustring text;
  // Set beforehand because the parser's answer is ignored: without the attribute this value is
  // what the caller sees.
  int32_t out = style_marker::not_set;
  if (a.try_get(id_align, text)) parse_text_align(out, text.to_slice());
  return out;
}

}  // namespace html::presentational
