/*
 * Converts the blur-behind mode between its bit mask and its words; the two markers and 0 are told
 * apart before any bit is tested, since they are whole values and not sets of bits.
 */
#include "xdomjs/modules/window_blur_behind.h"

#include "html/style/keyword_tables.h"
#include "html/view/window_attributes.h"

namespace qjs {

tool::ustring blur_behind_to_text(int32_t mode) {
  if (mode == html::keyword_marker::not_set) return {};
  if (mode == html::keyword_marker::inherit) return tool::ustring(u"inherit");
  if (mode == 0) return tool::ustring(u"none");
  tool::ustring text;
  for (const html::keyword_row& row : html::blur_behind_keywords().rows()) {
    // Each row sharing a bit with the mode adds its word, with a space before all but the first.
    if (!(row.code & mode)) continue;
    if (!text.is_empty()) text += u' ';
    text += tool::wchars(row.name, std::char_traits<char16_t>::length(row.name));
  }
  return text;
}

bool blur_behind_from_text(tool::wchars text, int32_t& mode) {
  // Parsing goes into a local, so the caller's mode is unchanged on failure.
  int32_t parsed = html::keyword_marker::not_set;
  if (!html::parse_blur_behind(text, parsed)) return false;
  mode = parsed;
  return true;
}

}  // namespace qjs
