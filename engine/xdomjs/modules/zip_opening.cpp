// Zip.openFile and Zip.openData: the bytes must begin with a local file header. Unpacking is
// bounded as the view's zip mounts are: entries past the largest response are not read, so a
// small archive cannot unpack into all of memory. A remote document reads no local file.
#include "api/engine_options.h"
#include "tool/os/mapped_file.h"
#include "xdomjs/modules/zip_class.h"
#include "xdomjs/runtime/binding_call.h"
#include "xdomjs/runtime/byte_buffers.h"
#include "xdomjs/runtime/value_conversion.h"
#include "xdomjs/runtime/xcontext.h"

namespace qjs {
namespace {

bool is_zip_data(tool::bytes b) { return b.length > 10 && b[0] == 0x50 && b[1] == 0x4B && b[2] == 0x03 && b[3] == 0x04; }

JSValue open_archive(JSContext* ctx, tool::bytes data, int argc, JSValueConst* argv) {
  if (!is_zip_data(data)) throw om::type_error("not a zip");
  tool::string password = argc > 1 ? js_to_string(ctx, argv[1]) : tool::string();
  tool::array<uint8_t> copy;
  copy.assign(data);
  tool::handle<tool::cabinet> archive(new tool::cabinet());
  archive->open_from_memory(std::move(copy), password.is_empty() ? nullptr : password.c_str(),
                            engine_api::largest_response_bytes());
  return wrap_zip(ctx, archive.ptr());
}

}  // namespace

JSValue zip_open_file(JSContext* ctx, JSValueConst, int argc, JSValueConst* argv) {
  if (xcontext(ctx).is_remote_origin()) throw om::type_error("file I/O is disabled");
  tool::ustring path = js_to_wstring(ctx, arg_at(argc, argv, 0));
  tool::mm_file file;
  if (!file.open(path.to_slice(), false)) throw om::type_error("reading file");
  return open_archive(ctx, tool::bytes(file.data, file.size), argc, argv);
}

JSValue zip_open_data(JSContext* ctx, JSValueConst, int argc, JSValueConst* argv) {
  return open_archive(ctx, js_to_bytes(ctx, arg_at(argc, argv, 0)), argc, argv);
}

}  // namespace qjs
