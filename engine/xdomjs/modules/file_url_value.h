// A file-system path given to scripts as its "file://" URL.
#pragma once

#include "quickjs.h"
#include "tool/text/string.h"

namespace qjs {

// The URL string of the path; the empty string for an empty path.
JSValue file_url_to_js(JSContext* ctx, const tool::ustring& path);

}  // namespace qjs
