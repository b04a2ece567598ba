/*
 * Builds the Node, Comment and Text classes of a context from the tables of node_members. Node's
 * prototype comes first because the other two name dom_class::node as their parent and get the
 * shared members through it.
 */
#include "xdomjs/dom/node_class.h"

#include "xdomjs/runtime/dom_classes.h"
#include "xdomjs/dom/node_members.h"

namespace qjs {
namespace {

constexpr int global_flags = JS_PROP_WRITABLE | JS_PROP_CONFIGURABLE;

}  // namespace

void init_node_class(JSContext* ctx) {
  const auto& members = node_member_table();
  make_class_prototype(ctx, dom_class::node, dom_class::count, members.data(), int(members.size()));
  // The constructor comes back as a borrowed JSValueConst, so it is not freed here; it is kept
  // just long enough to add the static members.
  JSValueConst ctor = make_class_constructor(ctx, dom_class::node, "Node", construct_unbound_of<dom_class::node>, global_flags);
  const auto& statics = node_static_members();
  JS_SetPropertyFunctionList(ctx, ctor, statics.data(), int(statics.size()));
  const auto& comment = comment_member_table();
  make_class_prototype(ctx, dom_class::comment, dom_class::node, comment.data(), int(comment.size()));
  make_class_constructor(ctx, dom_class::comment, "Comment", construct_unbound_of<dom_class::comment>, global_flags);
  const auto& text = text_member_table();
  make_class_prototype(ctx, dom_class::text, dom_class::node, text.data(), int(text.size()));
  make_class_constructor(ctx, dom_class::text, "Text", construct_unbound_of<dom_class::text>, global_flags);
}

}  // namespace qjs
