// Zip.toData and Zip.toFile: the entry source is called once per entry, with this null and
// the entry's index, until it answers something other than an array [path, data, attributes].
#include "html/dom/document_context.h"
#include "tool/text/text_ops.h"
#include "tool/url/url.h"
#include "xdomjs/modules/zip_class.h"
#include "xdomjs/runtime/binding_call.h"
#include "xdomjs/runtime/byte_buffers.h"
#include "xdomjs/runtime/hvalue.h"
#include "xdomjs/runtime/value_conversion.h"
#include "xdomjs/runtime/xcontext.h"

namespace qjs {
namespace {

// A regular file that everybody may read, write and run, in the upper half as Unix keeps it.
constexpr uint32_t default_attributes = 0x81FF0000u;

class zip_entry_source {
public:
  zip_entry_source(JSContext* ctx, JSValueConst source) : ctx_(ctx), source_(source) {}

  bool operator()(tool::string& path, tool::array<uint8_t>& data, uint32_t& attributes) {
    JSValue index = JS_NewInt32(ctx_, next_++);
    hvalue entry = hvalue::adopt(JS_Call(ctx_, source_, JS_NULL, 1, &index));
    xcontext(ctx_).request_job_pump();
    if (JS_IsException(entry.get())) {
      failed_ = true;
      return false;
    }
    if (!JS_IsArray(ctx_, entry.get())) return false;
    path = js_to_string(ctx_, item(entry, 0).get());
    data.assign(js_to_bytes(ctx_, item(entry, 1).get()));
    attributes = attributes_of(item(entry, 2).get());
    return true;
  }

  // The entry source threw: its error is pending.
  bool failed() const { return failed_; }

private:
  hvalue item(const hvalue& entry, uint32_t i) { return hvalue::adopt(JS_GetPropertyUint32(ctx_, entry.get(), i)); }

  uint32_t attributes_of(JSValueConst v) {
    int32_t n = -1;
    if (JS_IsUndefined(v) || JS_IsNull(v) || JS_IsException(v)) return default_attributes;
    if (JS_ToInt32(ctx_, &n, v) < 0) {
      JS_FreeValue(ctx_, JS_GetException(ctx_));
      return default_attributes;
    }
    return n == -1 ? default_attributes : uint32_t(n);
  }

  JSContext* ctx_;
  JSValueConst source_;
  int32_t next_ = 0;
  bool failed_ = false;
};

JSValueConst entry_source_arg(JSContext* ctx, int argc, JSValueConst* argv, int i) {
  JSValueConst f = arg_at(argc, argv, i);
  if (!JS_IsFunction(ctx, f)) throw om::type_error("function expected");
  return f;
}

}  // namespace

JSValue zip_to_data(JSContext* ctx, JSValueConst, int argc, JSValueConst* argv) {
  zip_entry_source source(ctx, entry_source_arg(ctx, argc, argv, 0));
  tool::array<uint8_t> archive = tool::cabinet::write_to_memory(source);
  if (source.failed()) throw exec_exception();
  return xcontext(ctx).wrap_bytes(archive.to_slice());
}

JSValue zip_to_file(JSContext* ctx, JSValueConst, int argc, JSValueConst* argv) {
  tool::ustring path = js_to_wstring(ctx, arg_at(argc, argv, 0));
  zip_entry_source source(ctx, entry_source_arg(ctx, argc, argv, 1));
  if (!xcontext(ctx).is_feature_enabled(html::script_feature::file_access)) throw om::type_error("file I/O is disabled");
  tool::string file = tool::to_utf8_bom(tool::url::to_file_path_w(path.to_slice()).to_slice(), false);
  bool written = tool::cabinet::write_to_file(file.c_str(), source);
  if (source.failed()) throw exec_exception();
  return JS_NewBool(ctx, written);
}

}  // namespace qjs
