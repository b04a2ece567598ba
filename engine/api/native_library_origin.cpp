// The origin test of native libraries, shared by every road that loads one for a document.
#include "api/native_library_origin.h"

#include "tool/os/paths.h"
#include "tool/text/ascii.h"
#include "tool/url/url.h"

namespace engine_api {

namespace {

// The executable's folder, with its final "/".
tool::ustring application_folder() { return tool::split_path(tool::full_path(tool::home_path(u"probe"))).folder; }

bool is_application_document(tool::chars url) {
  if (url.starts_with(tool::chars("this://app/"))) return true;
  if (!url.starts_with(tool::chars("file:")) && !url.starts_with(tool::chars("home:"))) return false;
  tool::ustring folder = application_folder();
  tool::ustring path = tool::url::to_file_path_a(url);
  return !folder.is_empty() && path.to_slice().starts_with(folder.to_slice());
}

// A name without a folder, a drive or a way up.
bool is_bare_file_name(tool::chars name) {
  if (name.empty() || name.contains('/') || name.contains('\\') || name.contains(':')) return false;
  return !(name == tool::chars(".")) && !(name == tool::chars(".."));
}

// "*.dll" as the system matches it, letter case ignored.
bool has_library_extension(tool::chars name) {
  tool::chars wanted(".dll");
  if (name.length < wanted.length) return false;
  tool::chars tail = name.sub(name.length - wanted.length);
  for (size_t i = 0; i < wanted.length; ++i)
    if (tool::ascii::to_lower(tail[i]) != wanted[i]) return false;
  return true;
}

}  // namespace

bool native_library_path(tool::chars document_url, tool::chars library, tool::ustring& path) {
  return is_application_document(document_url) && application_library_path(library, path);
}

bool application_library_path(tool::chars library, tool::ustring& path) {
  if (!is_bare_file_name(library)) return false;
  tool::ustring name = tool::ustring::construct_utf8(tool::bytes(reinterpret_cast<const uint8_t*>(library.start), library.length));
  if (name.to_slice().contains(u'\0')) return false;
  if (!has_library_extension(library)) name.append(tool::wchars(u".dll"));
  path = application_folder() + name.to_slice();
  return true;
}

}  // namespace engine_api
