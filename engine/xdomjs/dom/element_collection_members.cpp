// The Element members that hand out live collections over the element: its child elements and
// child nodes (those of the element that receives its children), a list control's options, its
// class names and its attributes.
#include "html/behaviors/ctl.h"
#include "xdomjs/dom/collection_classes.h"
#include "xdomjs/dom/element_members.h"
#include "xdomjs/runtime/node_wrappers.h"

namespace qjs::element_member {

JSValue children(JSContext* ctx, JSValueConst self) {
  html::element_handle container = mutation_container_of(ctx, element_this(ctx, self));
  return container ? new_element_list(ctx, container.ptr()) : JS_NULL;
}

JSValue options(JSContext* ctx, JSValueConst self) {
  html::element* e = element_this(ctx, self);
  html::element* list = e->behaviors ? e->behaviors->get_list_element() : nullptr;
  return list ? new_element_list(ctx, list) : JS_NULL;
}

JSValue child_nodes(JSContext* ctx, JSValueConst self) {
  html::element_handle container = mutation_container_of(ctx, element_this(ctx, self));
  return container ? new_node_list(ctx, container.ptr()) : JS_NULL;
}

JSValue class_list(JSContext* ctx, JSValueConst self) { return element_class_list(ctx, element_this(ctx, self)); }

JSValue attributes(JSContext* ctx, JSValueConst self) {
  if (JS_IsNull(self)) return JS_NULL;
  return new_attribute_list(ctx, element_this(ctx, self));
}

}  // namespace qjs::element_member
