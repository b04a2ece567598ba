// The content-type check of responses: the network loaders store every response's type here
// and ask whether the request's kind takes it. Patterns are case-sensitive wildcards.
#include "html/markup/request.h"
#include "tool/text/string_convert.h"
#include "tool/unicode/wildcard.h"

namespace html {

namespace {

bool type_matches_any(tool::chars type, std::initializer_list<const char*> patterns) {
  for (const char* p : patterns)
    if (tool::matches_wildcard(type, p)) return true;
  return false;
}

// The named types have no wildcard characters: they match byte for byte.
bool kind_takes(int32_t kind, tool::chars type) {
  switch (kind) {
    case request::document_data:
    case request::style_sheet_data:
      return type_matches_any(type, {"text/*", "application/x-zip-compressed", "application/zip", "application/xhtml+xml"});
    case request::image_data: return type_matches_any(type, {"image/*"});
    case request::cursor_data: return type_matches_any(type, {"image/*", "application/*"});
    case request::script_data: return type_matches_any(type, {"text/*", "application/json", "application/*script"});
    default: return true;
  }
}

}  // namespace

bool request::accept_content_type(tool::chars text) {
  content_type = text;
  int64_t semicolon = text.index_of(';');
  tool::chars type = tool::trim(semicolon < 0 ? text : text.head(size_t(semicolon)));
  if (semicolon >= 0) {
    tool::chars parameters = tool::trim(text.sub(size_t(semicolon) + 1));
    if (tool::matches_wildcard(parameters, "charset=*")) charset = parameters.sub(size_t(parameters.index_of('=')) + 1);
  }
  return type.empty() || kind_takes(kind, type);
}

}  // namespace html
