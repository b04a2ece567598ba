// Loading a resource synchronously, for the window layer's own pictures.
#include "platform/windows/resource_bytes.h"

#include "api/global_loader_hook.h"
#include "html/markup/request.h"
#include "html/view/view.h"
#include "tool/codecs/builtin_archive.h"
#include "tool/text/string_convert.h"
#include "tool/url/url.h"

namespace mswin {

tool::array<uint8_t> load_resource_bytes(tool::chars url, html::view* window) {
  tool::array<uint8_t> out;
  if (window) {
    tool::handle<html::request> r(new html::request(url, html::request::raw_data));
    // Both the load and the request's own flag must report success. On failure the result stays
    // empty; the archive and the loader hook are not tried when a window was given.
    if (window->load_request_sync(r.ptr(), true) && r->ok) out = std::move(r->data);
    return out;
  }
  tool::url u(url);
  if (u.scheme == tool::chars("trovex")) {
    tool::ustring name;
    // The archive is searched by wide name, so the URL's path is converted first.
    tool::ansi_to_wide(name, u.path);
    out.assign(tool::builtin_resource(name.to_slice()));
    return out;
  }
  // The hook gets the URL as it was passed in and fills the array; if it adds nothing, the caller
  // sees an empty result.
  engine_api::call_global_loader_hook(url, out);
  return out;
}

}  // namespace mswin
