// Local sources: built-in resources by the URL's path; "res" URLs, which only the
// application's hook answers; data: URLs decoded in place; files mapped and copied, a zip
// file loaded as a document being mounted. "home" URLs name files inside the executable's
// folder: the whole text after "home://" is the path, so that a "#" in a file name stays part
// of it, and one that leaves the folder is refused.
#include <errhandlingapi.h>
#include <winerror.h>

#include "html/markup/data_url.h"
#include "html/markup/request.h"
#include "html/view/debug_printf.h"
#include "html/view/local_sources.h"
#include "html/view/view.h"
#include "tool/codecs/builtin_archive.h"
#include "tool/os/mapped_file.h"
#include "tool/text/string_convert.h"
#include "tool/url/url.h"

namespace html {

namespace {

constexpr int32_t not_found = 404;

bool serve_builtin(view* v, request* r, const tool::url& u) {
  tool::ustring name;
  tool::ansi_to_wide(name, u.path);
  tool::bytes found = tool::builtin_resource(name);
  if (found.start) {
    r->data.assign(found);
    r->ok = true;
    v->on_request_complete(r);
    return true;
  }
  return answer_failed(v, r, not_found);
}

bool serve_data_url(view* v, request* r, tool::chars url_text) {
  r->mapped.close();
  decode_data_url(url_text, r->content_type, r->data);
  r->ok = true;
  v->on_request_complete(r);
  return true;
}

// An empty path stands for one that could not be made (it held a zero).
bool serve_file(view* v, request* r, const tool::ustring& path, tool::chars shown_path) {
  tool::mm_file file;
  DWORD error = ERROR_INVALID_NAME;
  if (!path.is_empty()) error = file.open(path, false) ? 0 : GetLastError();
  if (error == 0 && !file.data) error = ERROR_FILE_INVALID;
  if (error == 0) {
    r->data.assign(tool::bytes(file.data, file.size));
    v->mount_archive_data(r);
    r->ok = true;
  } else {
    r->status = int32_t(error);
    r->ok = false;
    tool::string shown(shown_path);
    debug_printf(debug_source::dom, debug_severity::warning, "failed to load \"%s\" file, error=%d\n", shown.c_str(),
                 int(error));
  }
  v->on_request_complete(r);
  file.close();
  return true;
}

tool::chars without_anchor(tool::chars text) {
  int64_t hash = text.index_of('#');
  return hash < 0 ? text : text.head(size_t(hash));
}

// A file URL's query (a cache-busting "?v=1") names no part of the file.
tool::chars without_query_or_anchor(tool::chars text) {
  text = without_anchor(text);
  int64_t query = text.index_of('?');
  return query < 0 ? text : text.head(size_t(query));
}

// The path as the URL spells it (percent-encoded), for messages.
tool::chars spelled_path(tool::chars text) {
  tool::chars file_prefix("file://");
  text = without_anchor(text);
  return text.starts_with(file_prefix) ? text.sub(file_prefix.length) : text;
}

// The path of a local URL by the rules of "file:" URLs: without its query and fragment,
// percent-decoded, refused (empty) when it holds a zero. A bare path is read as the path of a
// "file:" URL.
tool::ustring local_file_path(tool::chars text) {
  text = without_query_or_anchor(text);
  tool::chars file_scheme("file:");
  if (text.starts_with(tool::chars("file://"))) return tool::url::to_file_path_a(text);
  if (text.starts_with(file_scheme)) text.prune(file_scheme.length);
  return tool::url::to_file_path_a(tool::string("file://") + text);
}

bool serve_home(view* v, request* r, tool::chars url_text) {
  tool::ustring path;
  if (url_text.starts_with(tool::chars("home://"))) path = tool::url::to_file_path_a(url_text);
  if (path.is_empty()) return serve_file(v, r, path, url_text);
  tool::string final_url = tool::url::file_url_from_path(path.to_slice());
  r->real_url = final_url;
  return serve_file(v, r, path, spelled_path(final_url));
}

}  // namespace

bool serve_local_request(view* v, request* r, tool::chars url_text, const tool::url& u) {
  r->done.store(1, std::memory_order_release);
  if (u.scheme == "trovex") return serve_builtin(v, r, u);
  if (u.scheme == "res") return answer_failed(v, r, not_found);
  if (u.scheme == "data") return serve_data_url(v, r, url_text);
  if (u.scheme == "home") return serve_home(v, r, url_text);
  if (u.is_local()) return serve_file(v, r, local_file_path(url_text), spelled_path(url_text));
  return answer_failed(v, r, not_found);
}

bool answer_failed(view* v, request* r, int32_t status) {
  r->done.store(1, std::memory_order_release);
  r->status = status;
  r->ok = false;
  v->on_request_complete(r);
  return true;
}

}  // namespace html
