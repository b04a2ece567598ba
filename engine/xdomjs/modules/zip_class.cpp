// Zip objects hold one reference to their archive, ZipItem objects one to their item, so an
// item stays readable after its Zip object is gone. Archives never change once opened.
#include "xdomjs/modules/zip_class.h"

#include "html/dom/document.h"
#include "html/view/view.h"
#include "xdomjs/dom/iterator.h"
#include "xdomjs/runtime/binding_call.h"
#include "xdomjs/runtime/function_list.h"
#include "xdomjs/runtime/global_class.h"
#include "xdomjs/runtime/hvalue.h"
#include "xdomjs/runtime/value_conversion.h"
#include "xdomjs/runtime/xcontext.h"

namespace qjs {
namespace {

using zip_item = tool::cabinet::item;

// The ids tell the two kinds of object apart: JS_GetOpaque gives null when an object's class is
// not the one asked for, so archive_of and zip_item_of never cast a foreign payload.
JSClassID zip_class_id = 0;
JSClassID zip_item_class_id = 0;

tool::cabinet* archive_of(JSValueConst v) { return static_cast<tool::cabinet*>(JS_GetOpaque(v, zip_class_id)); }
zip_item* zip_item_of(JSValueConst v) { return static_cast<zip_item*>(JS_GetOpaque(v, zip_item_class_id)); }

// Throws for a this value of another class, for example when a Zip method is called on a plain
// object. It is a C++ exception, so members that use it are listed through guarded or
// guarded_getter.
tool::cabinet& archive_this(JSValueConst v) {
  tool::cabinet* a = archive_of(v);
  if (!a) throw om::type_error("Zip was deleted");
  return *a;
}
const zip_item& item_this(JSValueConst v) {
  zip_item* i = zip_item_of(v);
  if (!i) throw om::type_error("ZipItem was deleted");
  return *i;
}

// Gives back the one reference wrap_object took. The accessor is a template argument because each
// class reads its payload under its own id.
template <class T, T* (*Of)(JSValueConst)>
void finalize_holder(JSRuntime*, JSValue v) {
  if (T* held = Of(v)) held->release();
}

// An object of the class with the prototype new.target gives (the context's without one),
// holding a reference to the native object.
JSValue wrap_object(JSContext* ctx, JSClassID id, tool::resource* held, JSValueConst new_target = JS_UNDEFINED) {
  // On failure no reference has been taken yet, so the exception can be returned with nothing to
  // undo.
  JSValue obj = new_object_for_target(ctx, id, new_target);
  if (JS_IsException(obj)) return obj;
  held->add_ref();
  JS_SetOpaque(obj, held);
  return obj;
}

// Items are shared read-only between the archive and its ZipItem objects.
JSValue wrap_item(JSContext* ctx, const zip_item* item) { return wrap_object(ctx, zip_item_class_id, const_cast<zip_item*>(item)); }

// The local handle keeps the new archive alive while wrap_object runs. On success the script
// object's reference remains after the handle goes; on failure the handle frees the archive.
JSValue construct_zip(JSContext* ctx, JSValueConst new_target, int, JSValueConst*) {
  tool::handle<tool::cabinet> archive(new tool::cabinet());
  return wrap_object(ctx, zip_class_id, archive.ptr(), new_target);
}

JSValue construct_item(JSContext* ctx, JSValueConst new_target, int, JSValueConst*) {
  tool::handle<zip_item> item(new zip_item());
  return wrap_object(ctx, zip_item_class_id, item.ptr(), new_target);
}

JSValue zip_length(JSContext* ctx, JSValueConst self) { return JS_NewInt64(ctx, int64_t(archive_this(self).item_count())); }

// A string is looked up as an item name, an integer is used as the index itself. Only values the
// engine holds as integers count, so 1.5 gets the "name or index" error.
JSValue zip_item_at(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv) {
  tool::cabinet& archive = archive_this(self);
  JSValueConst key = arg_at(argc, argv, 0);
  int64_t index = -1;
  if (JS_IsString(key)) index = archive.index_of(js_to_string(ctx, key).to_slice());
  else if (JS_VALUE_GET_TAG(key) == JS_TAG_INT) index = JS_VALUE_GET_INT(key);
  else throw om::type_error("name or index");
  // An unknown name ends here too, as a negative index. With 3 items, 0 to 2 pass, while 3 and -1
  // raise the range error.
  if (index < 0 || uint64_t(index) >= archive.item_count()) throw om::range_error("out of range");
  return wrap_item(ctx, archive.item_at(size_t(index)));
}

// A remote document mounts only under its own origin: an archive it downloaded must not
// answer for the application's own URLs.
bool may_mount_under(xcontext& x, tool::chars prefix) {
  if (!x.is_remote_origin()) return true;
  html::document* d = x.get_document();
  // Without a document there is no origin to compare with, so the mount is refused.
  if (!d) return false;
  tool::string origin = d->get_url().origin();
  // The slash ends the host part: without it, an origin ending in "abc" would also match a prefix
  // that goes on as "abcd".
  origin += '/';
  return !origin.is_empty() && prefix.starts_with(origin.to_slice());
}

JSValue zip_mount_to(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv) {
  tool::handle<tool::cabinet> archive(&archive_this(self));
  tool::string prefix = js_to_string(ctx, arg_at(argc, argv, 0));
  tool::string scope = js_to_string(ctx, arg_at(argc, argv, 1));
  xcontext x(ctx);
  // Checked before the scope is looked at, so it covers view and document mounts alike. A refusal
  // is a plain false, not an exception.
  if (!may_mount_under(x, prefix.to_slice())) return JS_FALSE;
  // Only the exact word "global" mounts on the view; any other scope mounts on the calling
  // document.
  if (scope == tool::chars("global")) {
    html::view* v = x.get_view();
    if (!v) return JS_FALSE;
    v->add_mount(prefix, archive);
  } else {
    html::document* d = x.get_document();
    if (!d) return JS_FALSE;
    d->add_mount(prefix, archive);
  }
  return JS_TRUE;
}

// Holds its own reference to the archive, so a loop can go on after the Zip object is gone.
class zip_iterator final : public iterator {
public:
  explicit zip_iterator(tool::cabinet* archive) : archive_(archive) {}
  JSValue iterator_next(JSContext* ctx) override {
    // The index starts at -1 and is raised before use. With 2 items the calls see 0, 1, then 2,
    // which ends the run; setting it back to the count keeps further calls at the end instead of
    // letting it grow.
    if (size_t(++index_) >= archive_->item_count()) {
      index_ = int64_t(archive_->item_count());
      return iteration_done(ctx);
    }
    JSValue item = wrap_item(ctx, archive_->item_at(size_t(index_)));
    return JS_IsException(item) ? item : iteration_value(ctx, item);
  }

private:
  tool::handle<tool::cabinet> archive_;
  int64_t index_ = -1;
};

JSValue zip_iterate(JSContext* ctx, JSValueConst self, int, JSValueConst*) {
  tool::handle<zip_iterator> it(new zip_iterator(&archive_this(self)));
  return make_iterator_object(ctx, it.ptr());
}

JSValue item_is_file(JSContext* ctx, JSValueConst self) { return JS_NewBool(ctx, !item_this(self).directory); }
JSValue item_is_dir(JSContext* ctx, JSValueConst self) { return JS_NewBool(ctx, item_this(self).directory != 0); }
JSValue item_path(JSContext* ctx, JSValueConst self) { return xcontext(ctx).wrap_string(item_this(self).name.to_slice()); }
JSValue item_attributes(JSContext* ctx, JSValueConst self) { return JS_NewInt32(ctx, int32_t(item_this(self).attributes)); }
JSValue item_data(JSContext* ctx, JSValueConst self) { return xcontext(ctx).wrap_bytes(item_this(self).data.to_slice()); }

// QuickJS creates listed methods on first use and keeps pointers to their entries until then, so
// these tables need static storage.
const JSCFunctionListEntry zip_members[] = {
    entry::string_property("[Symbol.toStringTag]", "Zip", JS_PROP_CONFIGURABLE),
    entry::getter("length", guarded_getter<zip_length>),
    entry::method("item", 1, guarded<zip_item_at>),
    entry::method("mountTo", 2, guarded<zip_mount_to>),
    entry::method("[Symbol.iterator]", 0, guarded<zip_iterate>),
};

const JSCFunctionListEntry item_members[] = {
    entry::string_property("[Symbol.toStringTag]", "ZipItem", JS_PROP_CONFIGURABLE),
    entry::getter("isFile", guarded_getter<item_is_file>),
    entry::getter("isDir", guarded_getter<item_is_dir>),
    entry::getter("path", guarded_getter<item_path>),
    entry::getter("attributes", guarded_getter<item_attributes>),
    entry::getter("data", guarded_getter<item_data>),
};

// These go on the constructor, not the prototype, so script calls them as Zip.openFile and so on,
// without an instance.
const JSCFunctionListEntry zip_statics[] = {
    entry::method("openFile", 2, guarded<zip_open_file>),
    entry::method("openData", 2, guarded<zip_open_data>),
    entry::method("toData", 2, guarded<zip_to_data>),
    entry::method("toFile", 3, guarded<zip_to_file>),
};

}  // namespace

// Adds a reference for the script object; the caller's own reference is left for the caller to
// release.
JSValue wrap_zip(JSContext* ctx, tool::cabinet* archive) { return wrap_object(ctx, zip_class_id, archive); }

void register_zip(JSContext* ctx) {
  JSRuntime* rt = JS_GetRuntime(ctx);
  // Both classes are registered before anything else, since the constructors and prototypes below
  // are tied to their ids.
  register_native_class(rt, zip_class_id, "Zip", finalize_holder<tool::cabinet, archive_of>);
  register_native_class(rt, zip_item_class_id, "ZipItem", finalize_holder<zip_item, zip_item_of>);
  define_global_class(ctx, zip_class_id, "Zip", guarded<construct_zip>, zip_members, JS_UNDEFINED, JS_PROP_CONFIGURABLE);
  hvalue global = hvalue::adopt(JS_GetGlobalObject(ctx));
  // The constructor is read back from the global object because the statics, "open" and "Item" are
  // all added to it.
  hvalue zip = hvalue::adopt(JS_GetPropertyStr(ctx, global.get(), "Zip"));
  JS_SetPropertyFunctionList(ctx, zip.get(), zip_statics, int(std::size(zip_statics)));
  // "open" is "openData" under a second name: the same function.
  JS_DefinePropertyValueStr(ctx, zip.get(), "open", JS_GetPropertyStr(ctx, zip.get(), "openData"),
                            JS_PROP_WRITABLE | JS_PROP_CONFIGURABLE);
  // ZipItem is reached as Zip.Item only: its constructor is defined there, not globally.
  JSValue item_proto = JS_NewObject(ctx);
  JS_SetPropertyFunctionList(ctx, item_proto, item_members, int(std::size(item_members)));
  // JS_CFUNC_constructor makes the function callable with new only.
  JSValue item_ctor = JS_NewCFunction2(ctx, guarded<construct_item>, "ZipItem", 2, JS_CFUNC_constructor, 0);
  // Links the two both ways, as "prototype" and "constructor", and takes its own references, so
  // both values are still ours to hand over below.
  JS_SetConstructor(ctx, item_ctor, item_proto);
  // This call consumes item_ctor, so it must not be used or freed afterwards.
  JS_DefinePropertyValueStr(ctx, zip.get(), "Item", item_ctor, JS_PROP_CONFIGURABLE);
  // Takes over item_proto, hence its place after the last use. Items made by wrap_item pass no
  // new.target and get their members from this class prototype.
  JS_SetClassProto(ctx, zip_item_class_id, item_proto);
}

}  // namespace qjs
