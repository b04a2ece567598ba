// The steps of patching an element tree to match a vnode, shared by the kid-by-kid walk and the
// keyed one.
#pragma once

#include "html/dom/element.h"
#include "tool/containers/array.h"
#include "xdomjs/runtime/hvalue.h"

namespace qjs {

class context;

// Morphs the element itself, or only its children; the element, or null for an empty vnode.
html::element_handle reactor_morph(context& c, html::element* e, const hvalue& vnode, bool content_only);
// The content element's children come to correspond one to one, in order, to the vnode's kids.
void reactor_morph_children(context& c, const hvalue& vnode, html::element* e);
// Morphs an existing node to a kid (its children first, then its own properties or text); with
// no node, a new one. Answers the node, or null for an empty kid.
html::node_handle reactor_morph_node(context& c, const hvalue& kid, html::node* n);
// A new node for a kid: the element a vnode builds, or a text node.
html::node_handle make_node_for_kid(context& c, const hvalue& kid, html::element* host);
bool vnode_matches_node(context& c, const hvalue& kid, html::node* n);
bool vnode_matches_element(context& c, JSValueConst vnode, html::element* e);
// The identity text of a component element, from the props it was built with.
tool::ustring component_element_key(context& c, html::element* e);
// A child a patch takes out goes for good: it is disposed of, so that its component unmounts and
// a script object that holds it lets it go.
void remove_kid(context& c, html::node* n);
// The element whose children a patch changes: none for one whose behavior keeps them.
html::element* content_element_of(context& c, html::element* e);

// The keyed walk: when every kid is a vnode with a key of its own and every child an element
// with one, the children whose key and kind a kid shares are morphed to it, the others removed,
// new kids built, and the children put in the kids' order at once. False (nothing done) when
// the kids or the children are not all keyed that way.
bool morph_keyed_children(context& c, const tool::array<hvalue>& kids, html::element* e);

}  // namespace qjs
