// Fuzzes the three tree lists ("tree", "tree-view", "tree-checkmarks") with keys, clicks,
// double clicks and icon presses, values and removed options over an option tree the input
// generates. After every step the current option lies inside the list, and in a check tree
// every node reads what the options below it give: checked when all are, unchecked when none
// is (or none counts), else incomplete.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz_bytes.h"
#include "fuzz_document.h"
#include "html/behaviors/behavior_events.h"
#include "html/behaviors/builtin_behaviors.h"
#include "html/behaviors/ctl_factory.h"
#include "html/behaviors/tree_ctl.h"
#include "html/view/event_mouse.h"
#include "winapi_testing.h"

namespace {

// The input first chooses the kind of list and its direction, then the option tree, and what is
// left drives up to 64 steps. The ids that generate() writes are the ones pick_element() rebuilds,
// with count as their shared bound. After each step posted work and layout are settled before
// anything is checked. For a check tree, check_tree() compares the state each node reads with the
// one expected_state() recomputes from the leaves, once before the first step and again after
// each.
constexpr int max_options = 40, max_depth = 8;

// Options nested by the input; each node gets a caption first.
void generate(fuzz_bytes& in, std::string& out, int depth, int& count) {
  // A level asks for one to four options, but count is shared by the whole recursion, so the limit
  // of 40 holds for the entire tree. A node opened as the limit is reached keeps its caption and
  // gets no numbered options.
  for (int n = 1 + in.small(4); n > 0 && count < max_options; --n) {
    int id = count++;
    uint8_t flags = in.byte();
    // Values repeat from the 24th option on: ids 0 and 23 both get value 0.
    out += "<option id=o" + std::to_string(id) + " value=" + std::to_string(id % 23);
    if ((flags & 7) == 0) out += " disabled";
    if (flags & 8) out += " selected";
    // One byte decides the option's whole form. For example, 0x9A gives an enabled, selected,
    // collapsed node with an extra option in a div, while 0x50 gives a disabled, expanded node
    // without one.
    bool node = depth < max_depth && (flags & 0x30) != 0;
    if (node) out += (flags & 0x40) ? " expanded" : " collapsed";
    out += ">";
    if (node) {
      out += "<caption id=c" + std::to_string(id) + ">n" + std::to_string(id) + "</caption>";
      // This option is a child of the div, so the state walks, which look at direct children only,
      // pass over it. It reuses its node's number and does not raise count.
      if (flags & 0x80) out += "<div>x<option id=w" + std::to_string(id) + ">w</option></div>";
      generate(in, out, depth + 1, count);
    } else {
      out += "leaf " + std::to_string(id);
    }
    out += "</option>";
  }
}

// The state a node reads from the options it counts, worked out from its leaves up.
int expected_state(html::view& v, html::element* node) {
  bool checked = false, unchecked = false, incomplete = false;
  for (html::element* c = node->get_first_element_child(); c; c = c->get_next_element_sibling()) {
    if (c->tag_id() != html::tag::id_option || !html::behavior::is_option(v, c)) continue;
    // A nested node is recomputed rather than read, so a wrong state stored there cannot make its
    // parent's expectation wrong as well.
    int s = html::behavior::is_node_option(c) ? expected_state(v, c) : html::behavior::read_check_state(c);
    checked |= s == 2, unchecked |= s == 1, incomplete |= s == 3;
  }
  // States are 1 unchecked, 2 checked and 3 incomplete. Children 2 and 2 give 2, children 2 and 1
  // give 3, a single 3 gives 3, and no counted child gives 1.
  return incomplete || (checked && unchecked) ? 3 : checked ? 2 : 1;
}

// Every node that its parent counts, down from the list, reads its expected state.
void check_tree(html::view& v, html::element* list) {
  std::vector<html::element*> pending{list};
  while (!pending.empty()) {
    html::element* e = pending.back();
    pending.pop_back();
    for (html::element* c = e->get_first_element_child(); c; c = c->get_next_element_sibling()) {
      // A node that is not counted is not pushed either, so nothing below it is checked.
      if (c->tag_id() != html::tag::id_option || !html::behavior::is_option(v, c) || !html::behavior::is_node_option(c)) continue;
      if (html::behavior::read_check_state(c) != expected_state(v, c)) abort();
      pending.push_back(c);
    }
  }
}

// Builds an id such as "o7" or "c7". The result can be null, since leaves have no caption, few
// options have a "w" one, and earlier steps may have removed the element.
html::element* pick_element(fuzz_bytes& in, html::document* doc, int count) {
  if (count == 0) return nullptr;
  int id = in.small(count);
  static const char16_t* const prefixes[] = {u"o", u"c", u"w"};
  std::u16string name = prefixes[in.small(3)];
  for (char ch : std::to_string(id)) name += char16_t(ch);
  return doc->find_by_id(tool::wchars(name.data(), name.size()));
}

gool::point middle_of(html::view* v, html::element* e) {
  gool::rect r = e->border_box(v, 4);
  return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The static initializer runs this set-up once per process, on the first input.
  static const bool ready = (winapi_testing::use_manual_clock(true), html::register_builtin_behaviors(), true);
  (void)ready;
  fuzz_bytes in{data, std::min<size_t>(size, 4096)};
  static const char* const kinds[] = {"tree", "tree-view", "tree-checkmarks"};
  const char* kind = kinds[in.small(3)];
  bool rtl = in.small(4) == 0;
  int count = 0;
  std::string options;
  generate(in, options, 0, count);
  // The separator needs its explicit length: it begins with a zero, at which a plain literal would
  // end.
  std::string markup = "<html><body><select id=list size=6>" + options + "</select></body></html>" + std::string("\x00\x01", 2) +
                       "select { display: block; overflow: auto; height: 120px } option { display: block } "
                       "option:collapsed > option { display: none } caption { display: block }";
  fuzz_document page(reinterpret_cast<const uint8_t*>(markup.data()), markup.size());
  fuzz_document_view* v = page.view.ptr();
  v->current_document = page.doc;
  v->client_size = {400, 300};
  page.doc->layout_as_root(v, v->client_size);
  html::element* list = page.doc->find_by_id(tool::wchars(u"list"));
  if (!list) abort();
  if (rtl) list->state |= html::state::rtl;
  list->attach_behavior_by_name(v, html::create_behavior(v, list, tool::chars(kind)));
  auto* control = dynamic_cast<html::behavior::select_ctl*>(list->behaviors.ptr());
  if (!control) abort();
  // Null unless the check tree was chosen; the state checks and the toggle step depend on it.
  auto* checks = dynamic_cast<html::behavior::tree_checkmarks_ctl*>(control);
  v->set_focus(list, 0, true);
  if (checks) check_tree(*v, list);
  for (int step = 0; step < 64 && in.more(); ++step) {
    switch (in.small(7)) {
      case 0:
      case 1: {
        static const uint32_t keys[] = {262, 263, 264, 265, 266, 267, 268, 269, 32, 'A'};
        uint32_t key = keys[in.small(10)];
        uint32_t modifiers = in.small(4) == 0 ? uint32_t(1 + in.small(3)) : 0;
        v->on_key(0, key, modifiers, -1);
        v->on_key(1, key, modifiers, -1);
        break;
      }
      case 2: {
        html::element* e = pick_element(in, page.doc.ptr(), count);
        if (!e || !e->is_inside(list, false)) break;
        // The point is taken once, so if the press moves the rows, the later events land on
        // whatever is there by then.
        gool::point at = middle_of(v, e);
        int kind_of_press = in.small(3);
        v->on_mouse(2, 0, 0, at, 4);
        v->on_mouse(4, 1, 0, at, 4);
        v->on_mouse(3, 1, 0, at, 4);
        if (kind_of_press == 0) {
          v->on_mouse(5, 1, 0, at, 4);
          v->on_mouse(3, 1, 0, at, 4);
        }
        break;
      }
      case 3: {
        // A press whose icon element is one of the tree's elements.
        html::element* target = pick_element(in, page.doc.ptr(), count);
        // Picked independently of the target, so it may be null or belong to another row.
        html::element* icon = pick_element(in, page.doc.ptr(), count);
        if (!target || !target->is_inside(list, false)) break;
        static const int presses[] = {html::event_mouse::mouse_down, html::event_mouse::mouse_up, html::event_mouse::mouse_double};
        html::event_mouse rec(target, presses[in.small(3)]);
        rec.buttons = 1;
        rec.position = rec.view_position = middle_of(v, target);
        rec.mouse_element = icon;
        v->send_mouse_event(target, rec);
        break;
      }
      case 4: {
        tool::value value = tool::value::make_array(0);
        // Draws 0 to 24 while numbered options have values 0 to 22, so 23 and 24 match none of
        // them; duplicates are possible.
        for (int n = in.small(5); n > 0; --n) value.push(tool::value::make_int(in.small(25)));
        v->set_element_value(list, in.small(3) ? value : tool::value::make_int(in.small(25)));
        break;
      }
      case 5: {
        // An option goes; the list hears of it as the view tells any content change.
        html::element* e = pick_element(in, page.doc.ptr(), count);
        if (!e || !e->is_inside(list, false)) break;
        // The tree may own the last reference, so this one keeps the node alive while the list
        // handles the change.
        html::element_handle hold(e);
        e->remove_from_parent(true, v);
        html::behavior::send_behavior_event(v, list, html::behavior::behavior_code::content_change, 0, list);
        break;
      }
      default:
        if (checks) {
          html::element* e = pick_element(in, page.doc.ptr(), count);
          if (e && e->is_inside(list, false)) checks->toggle(v, list, e);
        }
    }
    v->drain_posted(false);
    v->update(false);
    html::element* current = control->get_current_option();
    // Having no current option is allowed; one left outside the list, such as a removed option, is
    // not.
    if (current && !current->is_inside(list, false)) abort();
    if (checks) check_tree(*v, list);
    tool::value value;
    control->get_value(v, list, value);
  }
  // Drops the reference the view was given before layout, ahead of the page's own destruction.
  v->current_document.reset();
  return 0;
}
