// home, homeURL, path and pathURL: the joins over the executable's folder and the standard
// folders, and the file URLs of their results. A standard folder that the system does not have
// gives the empty answer rather than a path under the root.
#include "xdomjs/modules/env_paths.h"

#include <string>

#include "tool/os/paths.h"
#include "tool/os/special_folders.h"
#include "tool/url/normalize_path.h"
#include "xdomjs/modules/env_exports.h"
#include "xdomjs/modules/file_url_value.h"
#include "xdomjs/runtime/om_error.h"
#include "xdomjs/runtime/text_args.h"
#include "xdomjs/runtime/value_conversion.h"

namespace qjs::env {
namespace {

tool::ustring forward_slashes(tool::wchars text) {
  tool::ustring s(text);
  s.replace_char(u'\\', u'/');
  return s;
}

tool::ustring home_path_of(JSContext* ctx, int argc, JSValueConst* argv) {
  return join_home(tool::home_path(tool::wchars()).to_slice(), wide_text_arg(ctx, argc, argv, 0).to_slice());
}

// The standard folder's path joined with the relative part; an unknown name is an error.
tool::ustring folder_path_of(JSContext* ctx, int argc, JSValueConst* argv) {
  tool::string name = text_arg(ctx, argc, argv, 0);
  if (!tool::is_special_folder_name(name.to_slice()))
    throw om::type_error("#" + std::string(name.c_str(), name.length()) + " is not a valid name");
  tool::ustring folder = tool::special_folder_path(tool::special_folder_id(name.to_slice()));
  if (folder.is_empty()) return folder;
  return join_folder(folder.to_slice(), wide_text_arg(ctx, argc, argv, 1).to_slice());
}

}  // namespace

tool::ustring join_home(tool::wchars home_folder, tool::wchars relative) {
  tool::ustring joined(home_folder);
  if (!relative.empty() && (relative[0] == u'/' || relative[0] == u'\\')) relative.prune(1);
  joined.append(relative);
  return tool::normalize_path(forward_slashes(joined.to_slice()).to_slice());
}

tool::ustring join_folder(tool::wchars folder, tool::wchars relative) {
  tool::ustring joined(folder);
  tool::ustring part = forward_slashes(relative);
  if ((part.is_empty() || part[0] != u'/') && !joined.to_slice().ends_with(tool::wchars(u"/"))) joined.append(u'/');
  joined.append(part.to_slice());
  return part.is_empty() ? joined : tool::normalize_path(joined.to_slice());
}

JSValue home(JSContext* ctx, JSValueConst, int argc, JSValueConst* argv) {
  return wstring_to_js(ctx, home_path_of(ctx, argc, argv).to_slice());
}

JSValue home_url(JSContext* ctx, JSValueConst, int argc, JSValueConst* argv) {
  return file_url_to_js(ctx, home_path_of(ctx, argc, argv));
}

JSValue path(JSContext* ctx, JSValueConst, int argc, JSValueConst* argv) {
  return wstring_to_js(ctx, folder_path_of(ctx, argc, argv).to_slice());
}

JSValue path_url(JSContext* ctx, JSValueConst, int argc, JSValueConst* argv) {
  return file_url_to_js(ctx, folder_path_of(ctx, argc, argv));
}

}  // namespace qjs::env
