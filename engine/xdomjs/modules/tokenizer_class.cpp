// The Tokenizer object holds the tokenizer on top of its stack; the ones below hang from it.
// Kind names are atoms, so naming a token makes no string after the first time.
#include "xdomjs/modules/tokenizer_class.h"

#include "html/markup/tags.h"
#include "tool/text/string_convert.h"
#include "tool/unicode/wildcard.h"
#include "xdomjs/modules/tokenizers.h"
#include "xdomjs/runtime/binding_call.h"
#include "xdomjs/runtime/dom_classes.h"
#include "xdomjs/runtime/function_list.h"
#include "xdomjs/runtime/global_class.h"
#include "xdomjs/runtime/node_wrappers.h"
#include "xdomjs/runtime/value_conversion.h"
#include "xdomjs/runtime/xcontext.h"

namespace qjs {
namespace {

// Gives script a Tokenizer object whose opaque pointer is the top of a stack of tokenizers, held
// by one counted reference. The constructor picks a markup or code scanner by MIME type over a
// stream of the element's text. nextToken advances the top one, and the getters then read that
// token's range, text and names. push and pop exchange the opaque pointer through replace_top; the
// stacked tokenizers share one stream, so reading goes on from the same place. The finalizer
// releases whichever tokenizer is on top at the end.
JSClassID tokenizer_class_id = 0;

xtokenizer* top_of(JSValueConst v) { return static_cast<xtokenizer*>(JS_GetOpaque(v, tokenizer_class_id)); }

// For the members that cannot work without a tokenizer: a this value of another class, or one with
// no tokenizer set, throws a type error. push and pop call top_of themselves and answer false
// instead.
xtokenizer& top_this(JSValueConst v) {
  xtokenizer* t = top_of(v);
  if (!t) throw om::type_error("Tokenizer expected");
  return *t;
}

void finalize_tokenizer(JSRuntime*, JSValue v) {
  // An object whose construction threw before JS_SetOpaque has no tokenizer to release. Releasing
  // the top also drops its parent handle, and so on down the stack.
  if (xtokenizer* t = top_of(v)) t->release();
}

const char* markup_kind_name(int kind) {
  switch (kind) {
    case html::markup_scanner::t_start_tag: return "tag-start";
    case html::markup_scanner::t_end_tag: return "tag-end";
    case html::markup_scanner::t_head_end: return "tag-head-end";
    case html::markup_scanner::t_empty_end: return "tag-empty-end";
    case html::markup_scanner::t_attribute: return "tag-attr";
    case html::markup_scanner::t_text: return "text";
    case html::markup_scanner::t_comment: return "comment";
    case html::markup_scanner::t_cdata: return "cdata";
    case html::markup_scanner::t_pi: return "pi";
    case html::markup_scanner::t_doctype: return "doc-type";
    case html::markup_scanner::t_entity_declaration: return "entity";
    case html::markup_scanner::t_error: return "error";
    // The markup scanner does not produce this kind itself; xtokenizer_markup::next_token puts it
    // in place of the end of text when the island's end text comes next.
    case tool::code_tokenizer::boundary: return "island-end";
    // A kind without a name reaches script as undefined through kind_name, whereas
    // source_kind_name answers "unknown".
    default: return nullptr;
  }
}

const char* source_kind_name(int kind) {
  using tool::code_tokenizer;
  switch (kind) {
    case code_tokenizer::number: return "number";
    case code_tokenizer::number_with_unit: return "number-unit";
    case 258: return "color";
    case code_tokenizer::string: return "string";
    case code_tokenizer::name: return "name";
    case code_tokenizer::comment: return "comment";
    case code_tokenizer::operator_run: return "operator";
    case code_tokenizer::open_paren: return "opening-paren";
    case code_tokenizer::close_paren: return "closing-paren";
    // A cut string is reported under the same name as a markup error.
    case code_tokenizer::string_cut: return "error";
    case code_tokenizer::boundary: return "island-end";
    default: return "unknown";
  }
}

JSValue kind_name(JSContext* ctx, const char* name) {
  if (!name) return JS_UNDEFINED;
  JSAtom atom = JS_NewAtom(ctx, name);
  // The string holds its own reference, so the atom can be freed before returning.
  JSValue s = JS_AtomToString(ctx, atom);
  JS_FreeAtom(ctx, atom);
  return s;
}

enum class tokenizer_kind { markup, source, none };

tokenizer_kind kind_for_mime(tool::chars mime) {
  if (tool::matches_wildcard(mime, "text/htm*") || mime == tool::chars("text/svg") || tool::matches_wildcard(mime, "text/xml*"))
    return tokenizer_kind::markup;
  for (const char* pattern : {"text/*", "*/json", "*script", "application/*"})
    if (tool::matches_wildcard(mime, pattern)) return tokenizer_kind::source;
  return tokenizer_kind::none;
}

JSValue construct_tokenizer(JSContext* ctx, JSValueConst new_target, int argc, JSValueConst* argv) {
  // The object is made before the arguments are checked; if a later step throws, the hvalue drops
  // it and the finalizer finds no tokenizer.
  hvalue obj = hvalue::adopt(new_object_for_target(ctx, tokenizer_class_id, new_target));
  if (JS_IsException(obj.get())) return JS_EXCEPTION;
  JSValueConst element_value = arg_at(argc, argv, 0);
  html::element* e = JS_IsUndefined(element_value) ? nullptr : unwrap_element(ctx, element_value);
  if (!e) throw om::type_error("not a DOM element");
  tool::handle<element_xtok_stream> stream(new element_xtok_stream(e, xcontext(ctx).get_view()));
  tool::string mime = argc > 1 ? js_to_string(ctx, argv[1]) : tool::string();
  tokenizer_kind kind = kind_for_mime(mime.to_slice());
  if (kind == tokenizer_kind::none) throw om::type_error("not supported mime type");
  xtokenizer* top = kind == tokenizer_kind::markup ? static_cast<xtokenizer*>(new xtokenizer_markup(stream, nullptr))
                                                  : new xtokenizer_source(stream, nullptr);
  // This is the object's own reference, given up later by replace_top or finalize_tokenizer.
  top->add_ref();
  JS_SetOpaque(obj.get(), top);
  return obj.dup(ctx);
}

JSValue element_type(JSContext* ctx, JSValueConst, int argc, JSValueConst* argv) {
  tool::string name = js_to_string(ctx, arg_at(argc, argv, 0));
  int32_t id = html::intern_tag_name(name.to_slice(), false);
  int32_t facts[3] = {};
  // A name whose id is 0 keeps the three zeros, so script gets [0, 0, 0] rather than an error.
  if (id) facts[0] = html::tag_kind(id), facts[1] = html::tag_parse_flags(id), facts[2] = html::tag_content_model(id);
  JSValue out = JS_NewArray(ctx);
  // If the array could not be made, the loop does not run and the exception value is returned as
  // it is.
  for (uint32_t i = 0; i < 3 && !JS_IsException(out); ++i) JS_SetPropertyUint32(ctx, out, i, JS_NewInt32(ctx, facts[i]));
  return out;
}

JSValue tokenizer_element(JSContext* ctx, JSValueConst self) {
  // The node is null until the first token has been read, and script then gets null. At the end of
  // the text it stays the last text node read.
  html::node* n = top_this(self).stream->current();
  html::element* e = n ? n->get_element_self() : nullptr;
  return e ? element_to_js(ctx, e) : JS_NULL;
}

JSValue tokenizer_next_token(JSContext* ctx, JSValueConst self, int, JSValueConst*) {
  xtokenizer& t = top_this(self);
  int kind = t.next_token();
  // 0 is the end of the text and must be tested before naming, since the name functions would give
  // undefined or "unknown" for it.
  if (kind == 0) return JS_NULL;
  return kind_name(ctx, t.is_markup() ? markup_kind_name(kind) : source_kind_name(kind));
}

JSValue tokenizer_range(JSContext* ctx, JSValueConst self) {
  // A tokenizer has one range record and rewrites it for each token, so a Range taken earlier
  // follows the later tokens. Script that needs an old position must copy it before calling
  // nextToken again.
  return new_dom_object(ctx, dom_class::range, top_this(self).token_range.ptr());
}

JSValue tokenizer_value(JSContext* ctx, JSValueConst self) { return wstring_to_js(ctx, top_this(self).token_text()); }

// Serves both markupTag and markupAttributeName, with the accessor chosen at compile time. A code
// tokenizer does not override these accessors, so their base versions supply an empty name instead
// of an error.
template <tool::chars (xtokenizer::*Name)() const>
JSValue tokenizer_name(JSContext* ctx, JSValueConst self) {
  tool::ustring wide;
  tool::chars name = (top_this(self).*Name)();
  tool::ansi_to_wide(wide, tool::bytes(reinterpret_cast<const uint8_t*>(name.start), name.length));
  return wstring_to_js(ctx, wide.to_slice());
}

// The object's reference moves to the new top.
JSValue replace_top(JSContext* ctx, JSValueConst self, xtokenizer* old_top, xtokenizer* new_top) {
  // The new top is referenced before the old one is released. On pop the old top's parent handle
  // may be the only thing keeping the new one alive, so the other order could destroy it first.
  new_top->add_ref();
  JS_SetOpaque(self, new_top);
  old_top->release();
  // Script gets the same Tokenizer object back, so calls can be chained.
  return JS_DupValue(ctx, self);
}

JSValue tokenizer_push(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv) {
  xtokenizer* top = top_of(self);
  if (!top) return JS_FALSE;
  tool::string mime = js_to_string(ctx, arg_at(argc, argv, 0));
  // Without a second argument the end text is empty, and the stream then reports no island end.
  tool::ustring island_end = argc > 1 ? js_to_wstring(ctx, argv[1]) : tool::ustring();
  tool::chars m = mime.to_slice();
  // Only these three exact types mean markup here, without the constructor's wildcards; any other
  // type, even one the constructor refuses, pushes a code tokenizer.
  bool markup = m == tool::chars("text/html") || m == tool::chars("text/svg") || m == tool::chars("text/xml");
  // Neighbours on the stack must differ in kind: a script inside HTML can be pushed, but HTML
  // directly on HTML throws.
  if (markup && top->is_markup()) throw om::type_error("already is a markup tokenizer");
  if (!markup && top->is_source()) throw om::type_error("already is a code tokenizer");
  // This handle keeps the new tokenizer alive until replace_top has taken the object's reference.
  tool::handle<xtokenizer> pushed = push_tokenizer(*top, markup, std::move(island_end));
  return replace_top(ctx, self, top, pushed.ptr());
}

JSValue tokenizer_pop(JSContext* ctx, JSValueConst self, int, JSValueConst*) {
  xtokenizer* top = top_of(self);
  if (!top) return JS_FALSE;
  xtokenizer* below = pop_tokenizer(*top);
  // The bottom tokenizer is never removed: popping it changes nothing and still returns the
  // object.
  return below ? replace_top(ctx, self, top, below) : JS_DupValue(ctx, self);
}

// markupAttributeValue shares its getter with tokenValue, so both give the current token's text
// whatever its kind.
const JSCFunctionListEntry tokenizer_members[] = {
    entry::string_property("[Symbol.toStringTag]", "Tokenizer", JS_PROP_CONFIGURABLE),
    entry::getter("element", guarded_getter<tokenizer_element>),
    entry::method("push", 2, guarded<tokenizer_push>),
    entry::method("pop", 0, guarded<tokenizer_pop>),
    entry::method("nextToken", 0, guarded<tokenizer_next_token>),
    entry::getter("tokenRange", guarded_getter<tokenizer_range>),
    entry::getter("tokenValue", guarded_getter<tokenizer_value>),
    entry::getter("markupTag", guarded_getter<tokenizer_name<&xtokenizer::tag_name>>),
    entry::getter("markupAttributeName", guarded_getter<tokenizer_name<&xtokenizer::attribute_name>>),
    entry::getter("markupAttributeValue", guarded_getter<tokenizer_value>),
};

const JSCFunctionListEntry tokenizer_statics[] = {
    entry::method("elementType", 1, guarded<element_type>),
};

}  // namespace

void register_tokenizer(JSContext* ctx) {
  register_native_class(JS_GetRuntime(ctx), tokenizer_class_id, "Tokenizer", finalize_tokenizer);
  define_global_class(ctx, tokenizer_class_id, "Tokenizer", guarded<construct_tokenizer>, tokenizer_members, JS_UNDEFINED,
                      JS_PROP_CONFIGURABLE);
  // define_global_class has already put the constructor on the global object, so it is read back
  // from there to receive the statics.
  hvalue global = hvalue::adopt(JS_GetGlobalObject(ctx));
  hvalue ctor = hvalue::adopt(JS_GetPropertyStr(ctx, global.get(), "Tokenizer"));
  JS_SetPropertyFunctionList(ctx, ctor.get(), tokenizer_statics, int(std::size(tokenizer_statics)));
}

}  // namespace qjs
