// "splitpath" and "match", which touch no file. A path splits through the system's own splitter
// into buffers as long as the path, so no part is ever cut.
#include <crtpath.h>

#include <cstring>
#include <vector>

#include "tool/text/string.h"
#include "tool/unicode/utf8.h"
#include "tool/unicode/wildcard.h"
#include "xdomjs/runtime/value_conversion.h"
#include "xdomjs/uv/xuv-fs/fs_functions.h"
#include "xdomjs/uv/xuv-fs/path_argument.h"

namespace qjs::uv {

JSValue fs_splitpath(JSContext* ctx, JSValueConst, int argc, JSValueConst* argv, int) {
  path_buffer path;
  if (path_arg_to_utf8(ctx, argc, argv, 0, path) < 0) return JS_EXCEPTION;
  tool::bytes utf8(reinterpret_cast<const uint8_t*>(path.text), std::strlen(path.text));
  // The extra unit is for the closing zero.
  size_t room = tool::utf8_decode_room(utf8) + 1;
  // One block holds five strings of equal room: the whole path, then drive, folder, name and
  // extension. With a room of 13 it has 65 units, and the drive starts at unit 13.
  std::vector<char16_t> units(5 * room);
  char16_t* wide = units.data();
  bool clean = true;
  *tool::utf8_decode_into(utf8, wide, false, false, clean) = 0;
  char16_t* drive = wide + room;
  char16_t* folder = drive + room;
  char16_t* name = folder + room;
  char16_t* extension = name + room;
  _wsplitpath_s(wide, drive, room, folder, room, name, room, extension, room);
  // The folder keeps its last separator and the extension its dot, so "C:\dir\a.txt" gives
  // "C:\dir\" and "a.txt", which joined again make the path.
  tool::ustring head = tool::ustring(drive) + tool::wchars(folder);
  tool::ustring tail = tool::ustring(name) + tool::wchars(extension);
  JSValue list = JS_NewArray(ctx);
  if (JS_IsException(list)) return list;
  // Defining an element consumes its string even on failure, so only the list is left to free.
  if (JS_DefinePropertyValueUint32(ctx, list, 0, wstring_to_js(ctx, head), JS_PROP_C_W_E) < 0 ||
      JS_DefinePropertyValueUint32(ctx, list, 1, wstring_to_js(ctx, tail), JS_PROP_C_W_E) < 0) {
    JS_FreeValue(ctx, list);
    return JS_EXCEPTION;
  }
  return list;
}

JSValue fs_match(JSContext* ctx, JSValueConst, int argc, JSValueConst* argv, int) {
  if (argc < 2) return JS_ThrowTypeError(ctx, "string expected");
  size_t length = 0;
  const char* text = JS_ToCStringLen(ctx, &length, argv[0]);
  if (!text) return JS_EXCEPTION;
  const char* pattern = JS_ToCString(ctx, argv[1]);
  // The text goes with its length, so a zero inside it does not end it; the pattern ends at its
  // first zero.
  bool matched = pattern && tool::matches_wildcard(tool::chars(text, length), pattern);
  // Released before the pattern is checked, so that a failed pattern conversion does not leak the
  // text.
  JS_FreeCString(ctx, text);
  if (!pattern) return JS_EXCEPTION;
  JS_FreeCString(ctx, pattern);
  return JS_NewBool(ctx, matched);
}

}  // namespace qjs::uv
