// The "@storage" module and its "Storage" class: open, root, commit, close and registerClass.
// Opening follows the script file-access feature, as other file access from scripts does;
// contexts of remote documents get no module.
#include "db/script/storage_module.h"

#include <mutex>

#include "db/script/index_class.h"
#include "db/script/persistent_objects.h"
#include "db/script/script_class.h"
#include "db/script/storage_record.h"
#include "xdomjs/runtime/context.h"
#include "xdomjs/runtime/function_list.h"

namespace db::script {
namespace {

JSClassID storage_class_id;

storage* open_record(JSValueConst this_val) {
  auto* s = static_cast<storage*>(JS_GetOpaque(this_val, storage_class_id));
  return s && s->db ? s : nullptr;
}

JSValue not_open(JSContext* ctx) { return JS_ThrowTypeError(ctx, "storage is not open"); }

// The record is closed before it is deleted because the slots of its objects lead back to it; an
// object that never got a record has nothing to close.
void finalize_storage(JSRuntime*, JSValue val) {
  auto* s = static_cast<storage*>(JS_GetOpaque(val, storage_class_id));
  if (!s) return;
  close_storage(*s);
  delete s;
}

// These two values are references the record owns, and marking them lets the engine collect a
// cycle, such as a registered class whose methods refer to the Storage object. The objects map
// owns no references, so it is not marked.
void mark_storage(JSRuntime* rt, JSValueConst val, JS_MarkFunc* mark) {
  auto* s = static_cast<storage*>(JS_GetOpaque(val, storage_class_id));
  if (!s) return;
  JS_MarkValue(rt, s->root, mark);
  JS_MarkValue(rt, s->classes, mark);
}

JSValue get_root(JSContext* ctx, JSValueConst this_val) {
  storage* s = open_record(this_val);
  return s ? JS_DupValue(ctx, s->root) : JS_NULL;
}

// null clears the root; other values that are not objects or arrays are refused.
JSValue set_root(JSContext* ctx, JSValueConst this_val, JSValueConst value) {
  storage* s = open_record(this_val);
  if (!s) return not_open(ctx);
  if (!JS_IsNull(value) && !is_plain_object(value) && !is_plain_array(value))
    return JS_ThrowTypeError(ctx, "root must be an object or array");
  // Id 0 stands for no root, which open reads back as null. Persisting comes first, so a failure
  // leaves the old root in place.
  uint32_t id = JS_IsNull(value) ? 0 : persist(*s, value);
  if (!JS_IsNull(value) && !id) return JS_ThrowTypeError(ctx, "root cannot be stored");
  JS_FreeValue(ctx, s->root);
  s->root = JS_DupValue(ctx, value);
  dbs_set_root(s->db, id);
  if (id) write_object(*s, value);
  return JS_UNDEFINED;
}

JSValue commit(JSContext* ctx, JSValueConst this_val, int, JSValueConst*) {
  storage* s = open_record(this_val);
  if (!s) return not_open(ctx);
  // Changes sit in the script objects until they are written, so a commit without this step would
  // miss them.
  write_all(*s);
  return JS_NewBool(ctx, dbs_commit(s->db));
}

JSValue close(JSContext* ctx, JSValueConst this_val, int, JSValueConst*) {
  storage* s = open_record(this_val);
  if (!s) return JS_UNDEFINED;
  return JS_NewBool(ctx, close_storage(*s));
}

JSValue register_class_member(JSContext* ctx, JSValueConst this_val, int, JSValueConst* argv) {
  storage* s = open_record(this_val);
  if (!s) return not_open(ctx);
  JSValueConst cls = argv[0];
  // The first test turns away native constructors such as Map, the second arrow functions and
  // methods, which cannot be called with new.
  if (!JS_IsBytecodeFunction(cls) || !JS_IsConstructor(ctx, cls))
    return JS_ThrowTypeError(ctx, "reference to user defined class expected");
  JSValue name = JS_GetPropertyStr(ctx, cls, "name");
  JSAtom atom = JS_IsException(name) ? JS_ATOM_NULL : JS_ValueToAtom(ctx, name);
  JS_FreeValue(ctx, name);
  if (atom == JS_ATOM_NULL) {
    JS_FreeValue(ctx, JS_GetException(ctx));
    return JS_ThrowTypeError(ctx, "reference to user defined class expected");
  }
  // Without a prototype the table inherits no names, so looking up a class called toString finds
  // nothing unless one was registered.
  if (!JS_IsObject(s->classes)) s->classes = JS_NewObjectProto(ctx, JS_NULL);
  JSValue proto = JS_GetPropertyStr(ctx, cls, "prototype");
  // JS_SetProperty takes over proto even when it fails, so there is no free here. Registering a
  // second class of the same name replaces the first one's prototype.
  int rc = JS_IsException(proto) ? -1 : JS_SetProperty(ctx, s->classes, atom, proto);
  JS_FreeAtom(ctx, atom);
  return rc < 0 ? JS_EXCEPTION : JS_UNDEFINED;
}

JSValue create_index_member(JSContext* ctx, JSValueConst this_val, int argc, JSValueConst* argv) {
  storage* s = open_record(this_val);
  if (!s) return not_open(ctx);
  return create_index(ctx, *s, argc, argv);
}

const JSCFunctionListEntry storage_members[] = {
    qjs::entry::string_property("[Symbol.toStringTag]", "Storage", JS_PROP_CONFIGURABLE),
    qjs::entry::method("close", 0, close),
    qjs::entry::method("commit", 0, commit),
    qjs::entry::method("createIndex", 2, create_index_member),
    qjs::entry::method("registerClass", 1, register_class_member),
    qjs::entry::getter_setter("root", get_root, set_root),
};

JSValue open(JSContext* ctx, JSValueConst, int argc, JSValueConst* argv) {
  if (!qjs::xcontext(ctx).is_feature_enabled(html::script_feature::file_access)) return JS_ThrowTypeError(ctx, "file access is not allowed");
  const char* path = JS_ToCString(ctx, argv[0]);
  if (!path) return JS_EXCEPTION;
  // open(p) and open(p, undefined) ask for read-write access and open(p, 0) for read-only; the
  // text "false" is truthy and so asks for read-write.
  bool read_write = argc < 2 || JS_IsUndefined(argv[1]) || JS_ToBool(ctx, argv[1]);
  dbStore* db = dbs_open(path, read_write);
  JS_FreeCString(ctx, path);
  if (!db) return JS_ThrowTypeError(ctx, "cannot open storage");
  if (read_write && !dbs_collect(db)) {
    dbs_close(db);
    return JS_ThrowTypeError(ctx, "cannot open storage");
  }
  JSValue obj = JS_NewObjectClass(ctx, int(storage_class_id));
  if (JS_IsException(obj)) {
    dbs_close(db);
    return obj;
  }
  auto* s = new storage;
  s->hooks = &storage_hooks;
  s->db = db;
  s->ctx = ctx;
  // From here on the finalizer owns the record and closes the database; the failure paths above
  // had to close it themselves.
  JS_SetOpaque(obj, s);
  add_open_storage(s);
  // The root id does not say whether it is an array, so the kind is looked up; with id 0 the root
  // stays null.
  if (uint32_t root = dbs_root(db)) s->root = object_for(*s, root, stored_as_array(*s, root));
  return obj;
}

const JSCFunctionListEntry module_exports[] = {
    qjs::entry::method("open", 2, open),
};

// Runs when the module is evaluated and fills in the exports that registration only declared by
// name, so both steps must use the same table.
int init_module(JSContext* ctx, JSModuleDef* m) {
  return JS_SetModuleExportList(ctx, m, module_exports, std::size(module_exports));
}

void register_storage_class(JSContext* ctx) {
  static std::once_flag allocated;
  std::call_once(allocated, [] { JS_NewClassID(&storage_class_id); });
  register_script_class(ctx, storage_class_id, "Storage", finalize_storage, mark_storage, storage_members,
                        int(std::size(storage_members)));
}

}  // namespace

void register_storage_module(JSContext* ctx) {
  if (qjs::xcontext(ctx).is_remote_origin()) return;
  learn_object_classes(ctx);
  // The classes are registered before the module, so a script that imports it finds the prototypes
  // that objects made by open need.
  register_storage_class(ctx);
  register_index_classes(ctx);
  if (JSModuleDef* m = JS_NewCModule(ctx, "@storage", init_module))
    JS_AddModuleExportList(ctx, m, module_exports, std::size(module_exports));
}

}  // namespace db::script
