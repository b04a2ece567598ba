#include "html/behaviors/editing_actions.h"

#include <utility>

#include "html/dom/element.h"

namespace html::behavior {

tree_path path_of(editing_ctx& ctx, const bookmark& b) {
  tree_path out;
  element* root = ctx.get_root();
  if (root && b.is_live() && b.target->is_inside(root, true)) b.to_tree_path(out, root);
  return out;
}

bookmark bookmark_at(editing_ctx& ctx, const tree_path& path) {
  element* root = ctx.get_root();
  bookmark b = bookmark::from_tree_path(path.to_slice(), root);
  // A first step past the root's children reads as the root's own place in its parent: a
  // position no edit of this root may use.
  if (b.is_valid() && !b.target->is_inside(root, true)) return {};
  return b;
}

atomic_action::~atomic_action() {
  // Each link this one solely owns is detached before it goes, so no destructor recurses.
  tool::handle<atomic_action> link = std::move(next);
  while (link && link->get_ref_count() == 1) {
    tool::handle<atomic_action> older = std::move(link->next);
    link = std::move(older);
  }
}

action::action(editing_ctx& ctx, tool::ustring name) : name(std::move(name)), caret_before(path_of(ctx, ctx.get_caret())) {}

void action::record(atomic_action* a) {
  a->next = std::move(atoms);
  atoms = a;
}

void action::undo_chain(view* v, editing_ctx& ctx) {
  for (atomic_action* a = atoms.ptr(); a; a = a->next.ptr()) a->undo(v, ctx);
}

void action::redo_chain(view* v, editing_ctx& ctx) {
  // Oldest first: the chain links newest to oldest, so walk it from a list of its links.
  tool::array<atomic_action*> order;
  for (atomic_action* a = atoms.ptr(); a; a = a->next.ptr()) order.push(a);
  for (size_t i = order.length(); i-- > 0;) order[i]->redo(v, ctx);
}

void action::undo(view* v, editing_ctx& ctx) {
  undo_chain(v, ctx);
  ctx.set_selection(v, bookmark_at(ctx, caret_before), {});
}

void action::redo(view* v, editing_ctx& ctx) {
  redo_chain(v, ctx);
  ctx.set_selection(v, bookmark_at(ctx, caret_after), {});
}

void action::finish(editing_ctx& ctx) { caret_after = path_of(ctx, ctx.get_caret()); }

range_action::range_action(editing_ctx& ctx, tool::ustring name)
    : action(ctx, std::move(name)), anchor_before(path_of(ctx, ctx.get_anchor())) {}

void range_action::undo(view* v, editing_ctx& ctx) {
  undo_chain(v, ctx);
  ctx.set_selection(v, bookmark_at(ctx, anchor_before), bookmark_at(ctx, caret_before));
}

void range_action::redo(view* v, editing_ctx& ctx) {
  redo_chain(v, ctx);
  ctx.set_selection(v, bookmark_at(ctx, anchor_after), bookmark_at(ctx, caret_after));
}

void range_action::finish(editing_ctx& ctx) {
  action::finish(ctx);
  anchor_after = path_of(ctx, ctx.get_anchor());
}

}  // namespace html::behavior
