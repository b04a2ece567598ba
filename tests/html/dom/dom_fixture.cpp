// Trees from descriptions, dumps of trees, and the recording view. Parsing keeps an explicit
// stack of open elements and dumping walks with one, so the helpers work on deep trees too.
#include "html/dom/dom_fixture.h"

#include <stdexcept>
#include <utility>

#include "html/markup/attribute_names.h"
#include "html/markup/name_registries.h"
#include "html/markup/tags.h"
#include "html/dom/node_table.h"
#include "html/dom/text.h"
#include "tool/unicode/utf16.h"
#include "tool/unicode/utf8.h"

namespace dom_test {
namespace {

using html::element;
using html::node;

// One test serves both directions: the reader ends a bare name at the first character outside this
// set, and the writer leaves a name unquoted only when it holds nothing else. Widening it changes
// both. '#', '.', '[' and '(' must stay out, since they mark where the next part of an item
// starts.
bool is_name_char(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
         c == ':' || c == '@';
}

// Reads a description in one forward pass, with pos_ as the only cursor. The text is a view, not a
// copy, so the caller's characters must outlive the reader.
class description_reader {
public:
  explicit description_reader(std::string_view s) : s_(s) {}

  // In div(p "x"), div goes to the top list and onto the stack, p and the text are appended to
  // div, and ')' pops it. An item is attached before its children are read, so the raw pointers in
  // the stack refer to nodes the tree already holds.
  html::node_list read_all() {
    html::node_list top;
    std::vector<element*> open;
    for (;;) {
      skip_space();
      if (at_end()) break;
      if (s_[pos_] == ')') {
        if (open.empty()) fail("')' without an open element");
        ++pos_;
        open.pop_back();
        continue;
      }
      html::node_handle n = read_item();
      // The parenthesis must follow the item directly, because no space is skipped here. After a
      // space, or after a text or comment, '(' is read as the start of a new item and fails as a
      // missing name.
      bool opens = n->is_element() && peek('(');
      if (open.empty())
        top.push(n);
      else
        open.back()->append_child(n, nullptr);
      if (opens) {
        ++pos_;
        open.push_back(static_cast<element*>(n.ptr()));
      }
    }
    if (!open.empty()) fail("missing ')'");
    return top;
  }

private:
  // The position is where the cursor stands when the fault is noticed, which can be past its
  // cause: an unknown tag is reported at the end of its name.
  [[noreturn]] void fail(const std::string& what) const {
    throw std::invalid_argument("tree description at " + std::to_string(pos_) + ": " + what + " in \"" +
                                std::string(s_) + "\"");
  }
  bool at_end() const { return pos_ >= s_.size(); }
  bool peek(char c) const { return !at_end() && s_[pos_] == c; }
  void skip_space() {
    while (!at_end() && (s_[pos_] == ' ' || s_[pos_] == '\n' || s_[pos_] == '\t')) ++pos_;
  }

  std::string read_name() {
    size_t start = pos_;
    while (!at_end() && is_name_char(s_[pos_])) ++pos_;
    // Without this check an unexpected character would give an empty name and leave the cursor
    // where it was.
    if (pos_ == start) fail("a name expected");
    return std::string(s_.substr(start, pos_ - start));
  }

  std::string read_quoted() {
    if (!peek('"')) fail("'\"' expected");
    ++pos_;
    std::string out;
    while (!at_end() && s_[pos_] != '"') {
      // The character after a backslash is taken as it is, so \" gives a quote and \n gives the
      // letter n.
      if (s_[pos_] == '\\' && pos_ + 1 < s_.size()) ++pos_;
      out.push_back(s_[pos_++]);
    }
    if (at_end()) fail("unterminated string");
    ++pos_;
    return out;
  }

  // A bare value runs to the first ']', keeps its spaces and may be empty, so a value that
  // contains ']' has to be quoted. The caller checks for the closing bracket in both cases.
  std::string read_value() {
    if (peek('"')) return read_quoted();
    size_t start = pos_;
    while (!at_end() && s_[pos_] != ']') ++pos_;
    return std::string(s_.substr(start, pos_ - start));
  }

  html::node_handle read_item() {
    if (peek('"')) return html::node_handle(new html::text(utf16(read_quoted()).to_slice()));
    if (peek('!')) {
      ++pos_;
      return html::node_handle(new html::comment(utf16(read_quoted()).to_slice()));
    }
    std::string tag = read_name();
    int32_t id = html::intern_tag_name(tool::chars(tag.data(), tag.size()), false);
    if (id == 0) fail("unknown tag '" + tag + "'");
    html::element_handle e(new element(uint32_t(id)));
    // Class names gather here and the whole attribute is set again for each one: .a.b stores "a",
    // then "a b".
    std::string classes;
    for (;;) {
      if (peek('#')) {
        ++pos_;
        e->attributes.set(html::attribute::id_id, utf16(read_name()));
      } else if (peek('.')) {
        ++pos_;
        if (!classes.empty()) classes += ' ';
        classes += read_name();
        e->attributes.set(html::attribute::id_class, utf16(classes));
      } else if (peek('[')) {
        ++pos_;
        std::string name = read_name();
        if (!peek('=')) fail("'=' expected");
        ++pos_;
        std::string value = read_value();
        if (!peek(']')) fail("']' expected");
        ++pos_;
        e->attributes.set(html::attribute_id_of(tool::string(tool::chars(name.data(), name.size()))), utf16(value));
      } else {
        break;
      }
    }
    // The returned handle is made before e is released, so the new element always has an owner.
    return html::node_handle(e.ptr());
  }

  std::string_view s_;
  size_t pos_ = 0;
};

// The inverse of read_quoted: only the quote and the backslash need escaping, so a"b becomes
// "a\"b".
std::string in_quotes(const std::string& s) {
  std::string out = "\"";
  for (char c : s) {
    if (c == '"' || c == '\\') out.push_back('\\');
    out.push_back(c);
  }
  return out + "\"";
}

bool is_plain_name(const std::string& s) {
  if (s.empty()) return false;
  for (char c : s)
    if (!is_name_char(c)) return false;
  return true;
}

// The class value as ".a.b", or empty when it cannot be written so (empty pieces).
std::string class_shorthand(const std::string& classes) {
  std::string out;
  size_t start = 0;
  for (;;) {
    size_t space = classes.find(' ', start);
    std::string piece = classes.substr(start, space == std::string::npos ? std::string::npos : space - start);
    // An empty piece fails here too. "a b" gives .a.b, but "a  b" with two spaces, or "a " with a
    // trailing one, gives nothing, and the caller writes the value in brackets so that its exact
    // spacing shows.
    if (!is_plain_name(piece)) return {};
    out += "." + piece;
    if (space == std::string::npos) return out;
    start = space + 1;
  }
}

std::string tag_name(const element* e) {
  tool::string name = e->get_node_name();
  return std::string(name.c_str(), name.length());
}

// The node alone, without its children.
std::string describe_self(const node* n) {
  if (n->is_comment()) return "!" + in_quotes(utf8(n->get_text_slice()));
  if (!n->is_element()) return in_quotes(utf8(n->get_text_slice()));
  auto* e = static_cast<const element*>(n);
  std::string out = tag_name(e);
  std::string id = utf8(e->attributes.get(html::attribute::id_id).to_slice());
  // Presence is tested apart from the value, so an empty id shows as [id=""] while a missing one
  // shows nothing.
  if (e->attributes.has(html::attribute::id_id)) out += is_plain_name(id) ? "#" + id : "[id=" + in_quotes(id) + "]";
  // Held back until the loop ends, so that classes follow the id even when another attribute was
  // set before them.
  std::string others;
  for (const html::attribute_item& a : e->attributes.items) {
    if (a.name == html::attribute::id_id) continue;
    std::string value = utf8(a.value.to_slice());
    if (a.name == html::attribute::id_class) {
      std::string shorthand = class_shorthand(value);
      if (!shorthand.empty()) {
        out += shorthand;
        continue;
      }
    }
    tool::string name = html::attribute_name_of(a.name);
    others += "[" + std::string(name.c_str(), name.length()) + "=" + in_quotes(value) + "]";
  }
  return out + others;
}

// Walks the subtree in document order from an explicit stack, calling enter(node, depth) for
// every node and leave(element) after an element's last child. An element met a second time (a
// faulty tree) is entered but not walked into.
template <class Enter, class Leave>
void walk_subtree(const node* root, Enter enter, Leave leave) {
  // Each entry is an element being walked and the position of its next child.
  std::vector<std::pair<const node*, size_t>> stack;
  node_table<bool> walked;
  walked.add(root, true);
  enter(root, size_t(0));
  if (!root->is_element()) return;
  stack.push_back({root, 0});
  while (!stack.empty()) {
    // These references point into the stack, and a push may move its storage. The position is
    // therefore advanced before the push, and neither is used after it.
    auto& [n, next] = stack.back();
    auto* e = static_cast<const element*>(n);
    if (next >= e->children.length()) {
      leave(e);
      stack.pop_back();
      continue;
    }
    const node* c = e->children[next++].ptr();
    // The stack holds the path down to the parent, so its size is the child's depth: 1 for
    // children of the root.
    enter(c, stack.size());
    // Only pushed elements get a leave call; texts, comments and elements met again do not.
    if (c->is_element() && walked.add(c, true)) stack.push_back({c, 0});
  }
}

}  // namespace

std::string utf8(tool::wchars s) {
  // Each pass takes one code point off the front of the slice, so a surrogate pair is encoded as
  // one character.
  tool::array<uint8_t> bytes;
  while (!s.empty()) tool::utf8_append(tool::utf16_next(s), bytes);
  return std::string(reinterpret_cast<const char*>(bytes.data()), bytes.length());
}

tool::ustring utf16(std::string_view s) {
  return tool::ustring::construct_utf8(tool::bytes(reinterpret_cast<const uint8_t*>(s.data()), s.size()));
}

html::node_list build_nodes(std::string_view description) {
  // Tag names are looked up in the registry, which the engine fills once before first use.
  static const bool filled = (html::init_name_registries(true), true);
  (void)filled;
  return description_reader(description).read_all();
}

html::node_handle build(std::string_view description) {
  html::node_list nodes = build_nodes(description);
  // An empty or blank description holds 0 items and is refused as well.
  if (nodes.length() != 1)
    throw std::invalid_argument("tree description holds " + std::to_string(nodes.length()) + " items, not one");
  return nodes[0];
}

html::element_handle build_element(std::string_view description) {
  html::node_handle n = build(description);
  // The cast below is valid only for elements, so a lone text or comment must be turned away
  // first.
  if (!n->is_element()) throw std::invalid_argument("tree description is not an element");
  return html::element_handle(static_cast<element*>(n.ptr()));
}

std::string describe(const node* n) {
  std::string out;
  walk_subtree(
      n,
      [&](const node* c, size_t) {
        // Only an opening parenthesis written by this walk can end the output, since texts and
        // comments end in a quote. The first child thus gets no space before it, as in div(p "x").
        if (!out.empty() && out.back() != '(') out += ' ';
        out += describe_self(c);
        // The leave step tests the same condition, which keeps the parentheses paired. A childless
        // element gets none, so div() is written back as div.
        if (c->is_element() && c->has_child_nodes()) out += '(';
      },
      [&](const element* e) {
        if (e->has_child_nodes()) out += ')';
      });
  return out;
}

std::string describe_children(const element* e) {
  std::string out;
  for (const html::node_handle& c : e->children) out += (out.empty() ? "" : " ") + describe(c.ptr());
  return out;
}

std::string dump(const node* root) {
  std::string out;
  std::vector<const element*> containers;
  walk_subtree(
      root,
      [&](const node* n, size_t depth) {
        // Entry k is the element at depth k on the current path. In div(p("x") span), reaching
        // span at depth 1 cuts the list back to div and drops p.
        containers.resize(depth);
        // Taken from the walk and not from the node's own parent link, so that the two can be
        // compared below.
        const element* container = depth ? containers.back() : nullptr;
        out += std::string(depth * 2, ' ') + describe_self(n) + " i=" + std::to_string(n->get_index());
        if (container && n->is_element())
          out += container->has_flag(html::flag::children_numbered)
                     ? " e=" + std::to_string(static_cast<const element*>(n)->element_index_value)
                     : " e=?";
        if (container && n->parent() != container) out += " unlinked";
        if (n->is_element() && static_cast<const element*>(n)->is_disposed()) out += " disposed";
        out += '\n';
        if (n->is_element()) containers.push_back(static_cast<const element*>(n));
      },
      [](const element*) {});
  return out;
}

html::element* by_id(element* root, std::string_view id) {
  tool::ustring wanted = utf16(id);
  element* found = nullptr;
  walk_subtree(
      root,
      [&](const node* n, size_t) {
        // The walk goes on after a match, and this guard keeps the first one in document order
        // when ids repeat.
        if (!found && n->is_element()) {
          // The walker hands out const nodes, but the root came in as non-const, so the cast only
          // restores the caller's access.
          auto* e = const_cast<element*>(static_cast<const element*>(n));
          tool::ustring v;
          if (e->attributes.try_get(html::attribute::id_id, v) && v.to_slice() == wanted.to_slice()) found = e;
        }
      },
      [](const element*) {});
  return found;
}

html::node* node_at(element* root, std::initializer_list<int> path) {
  node* n = root;
  for (int i : path) {
    // Stops when the previous step found no child or landed on a text or comment. The path {1, 0}
    // means the root's second child, then that child's first; an empty path gives the root.
    if (!n || !n->is_element()) return nullptr;
    n = static_cast<element*>(n)->child(i).ptr();
  }
  return n;
}

std::string label(const element* e) {
  // Hover entries name two elements, and either can be logged when it is null.
  if (!e) return "null";
  std::string out = tag_name(e);
  tool::ustring id;
  if (e->attributes.try_get(html::attribute::id_id, id)) out += "#" + utf8(id.to_slice());
  return out;
}

// Emptying the log means each call returns only what was recorded since the last one, so a test
// can check one step at a time.
std::string recording_view::take() {
  std::string out;
  for (const std::string& entry : log) out += (out.empty() ? "" : "; ") + entry;
  log.clear();
  return out;
}

void recording_view::refresh_element_area(element* e, const gool::rect&) {
  if (record_repaints) record("repaint " + label(e));
}

void recording_view::request_update(element* e, int kind) {
  record("update " + label(e) + " " + std::to_string(kind));
}

void recording_view::request_element_refresh(element* e, int kind) {
  record("refresh " + label(e) + " " + std::to_string(kind));
}

bool recording_view::defer_to_mutation_scope(element* e, int change) {
  // Nothing is logged in this case, so entries from this method appear only while absorb is set.
  if (!absorb) return true;
  record("absorbed " + label(e) + " " + std::to_string(change));
  return false;
}

void recording_view::on_element_removed(element* e, bool close_popups) {
  record("removed " + label(e) + (close_popups ? " close" : ""));
  // The only override here that also runs the base version; the others replace it with a log
  // entry. Recording first puts "removed" ahead of whatever the base steps log.
  html::view::on_element_removed(e, close_popups);
}

// Nothing is closed; the call is logged and the answer is always true.
bool recording_view::close_popups_inside(element* e) {
  record("close_popups " + label(e));
  return true;
}

void recording_view::on_element_geometry_changed(element* e) { record("geometry " + label(e)); }

void recording_view::dispatch_hover_leave(element* e, element* to) {
  record("hover_leave " + label(e) + " " + label(to));
}

void recording_view::dispatch_hover_enter(element* e, element* to) {
  record("hover_enter " + label(e) + " " + label(to));
}

void recording_view::on_element_script_hook(element* e) { record("script_hook " + label(e)); }

void recording_view::on_element_disposed(element* e) { record("disposed " + label(e)); }

// The animation is neither used nor named in the entry.
void recording_view::remove_animation(element* e, html::animation*) { record("remove_animation " + label(e)); }

void recording_view::queue_update(element* e, int kind) {
  record("queue " + label(e) + " " + std::to_string(kind));
}

}  // namespace dom_test
