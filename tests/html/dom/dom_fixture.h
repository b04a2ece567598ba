// Test support for document trees: trees built from a compact description, text dumps of trees
// to compare with expected ones, and a view that records what the tree tells it.
//
// The description: an element is a tag name followed by "#id", ".class" (repeatable) and
// "[name=value]" or "[name=\"value\"]" attributes, then optionally its children in parentheses;
// a text node is a double-quoted string (backslash escapes '"' and '\'); a comment is "!" before
// a quoted string. Items are separated by white space:
//   div#root(p.x("one") "two" !"note" span[title="a b"])
// describe() writes a tree back in the same notation (id first, then classes, then the other
// attributes in their order), so an expected tree reads as it was built.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "html/dom/element.h"
#include "html/view/view.h"

namespace dom_test {

// Builds the single item of a description. A malformed description or an unknown tag name
// throws std::invalid_argument naming the position.
html::node_handle build(std::string_view description);
html::element_handle build_element(std::string_view description);
// Builds every top-level item, in order.
html::node_list build_nodes(std::string_view description);

// The tree in the notation of build(), on one line.
std::string describe(const html::node* n);
// The children of an element in that notation, separated by spaces.
std::string describe_children(const html::element* e);

// One line per node, indented two spaces per level: the node as describe() writes it without
// its children, then "i=" and its node index, and for an element below a parent "e=" and its
// element index ("e=?" while the parent's children are not numbered). A child whose parent link
// is not its container is marked "unlinked"; a disposed element "disposed".
std::string dump(const html::node* root);

// The element with that "id" attribute in the subtree (the root included), or null.
html::element* by_id(html::element* root, std::string_view id);
// The node reached by child positions from the root; null when a position is out of range.
html::node* node_at(html::element* root, std::initializer_list<int> path);

// The label the view log uses: the tag name, with "#id" when the element has one.
std::string label(const html::element* e);
std::string utf8(tool::wchars s);
tool::ustring utf16(std::string_view s);

// A view that records the calls the tree makes on it, one entry per call, such as
// "update div#a 5", "refresh div#a 1", "removed p close", "disposed p". Clean-up on removal
// runs the base view's steps after recording, so their own calls are recorded too.
class recording_view : public html::view {
public:
  // When set, an open mutation scope absorbs every change: defer_to_mutation_scope records
  // "absorbed <label> <kind>" and answers false.
  bool absorb = false;
  std::vector<std::string> log;

  // The entries so far joined by "; ", and the log emptied.
  std::string take();

  void request_update(html::element* e, int kind) override;
  void request_element_refresh(html::element* e, int kind) override;
  bool defer_to_mutation_scope(html::element* e, int change) override;
  void on_element_removed(html::element* e, bool close_popups) override;
  bool close_popups_inside(html::element* e) override;
  void on_element_geometry_changed(html::element* e) override;
  void dispatch_hover_leave(html::element* e, html::element* to) override;
  void dispatch_hover_enter(html::element* e, html::element* to) override;
  void on_element_script_hook(html::element* e) override;
  void on_element_disposed(html::element* e) override;
  void remove_animation(html::element* e, html::animation* a) override;
  void queue_update(html::element* e, int kind) override;

  // Style application: repaints ("repaint <label>") are recorded while this is set.
  bool record_repaints = false;
  void refresh_element_area(html::element* e, const gool::rect& area) override;

private:
  void record(std::string entry) { log.push_back(std::move(entry)); }
};

}  // namespace dom_test
