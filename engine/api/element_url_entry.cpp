// Resolving a URL against an element's document through the function table, in the host's
// buffer: read up to its terminating 0 (never past its length), converted through the system
// code page, combined with the document's URL, and written back cut to the buffer.
#include <algorithm>

#include "api/element_geometry_entries.h"
#include "api/entry_frame.h"
#include "html/dom/document.h"
#include "tool/text/string_convert.h"
#include "tool/url/url.h"

namespace engine_api {

int32_t element_resolve_url(trovex_handle element, trovex_wchar* buffer, uint32_t length) {
  if (!buffer || !length) return invalid_argument;
  tool::handle<html::element> e = resolve_element(element);
  if (!e) return invalid_handle;
  tool::handle<html::document> d(e->get_owner_document());
  if (!d) return not_shown;
  size_t given = std::find(buffer, buffer + length, u'\0') - buffer;
  tool::string relative;
  tool::wide_to_ansi(relative, tool::wchars(buffer, given));
  tool::string resolved = tool::url::combine(d->get_url().href.to_slice(), relative.to_slice());
  tool::ustring wide;
  tool::ansi_to_wide(wide, resolved);
  size_t kept = std::min<size_t>(wide.length(), length - 1);
  std::copy_n(wide.c_str(), kept, buffer);
  buffer[kept] = 0;
  return ok;
}

}  // namespace engine_api
