// Paths as the file URLs scripts are given.
#include "xdomjs/modules/file_url_value.h"

#include "tool/url/url.h"

namespace qjs {

JSValue file_url_to_js(JSContext* ctx, const tool::ustring& path) {
  if (path.is_empty()) return JS_NewString(ctx, "");
  tool::string url = tool::url::file_url_from_path(path.to_slice());
  return JS_NewStringLen(ctx, url.c_str(), url.length());
}

}  // namespace qjs
