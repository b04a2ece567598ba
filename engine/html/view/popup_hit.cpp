// The popup window's non-client hit test, answered by its document, and the user's move and
// size loop told to the document.
#include "html/dom/element.h"
#include "html/view/event_behavior.h"
#include "html/view/event_mouse.h"
#include "html/view/event_names.h"
#include "html/view/popup.h"
#include "html/view/view.h"

namespace html {

namespace {

constexpr int hit_caption = 2;
constexpr int hit_border = 18;

// A border answer by the side of the content box the point lies beyond (x and y relative to it).
int border_side(gool::point c, gool::size content) {
  bool left = c.x < 0, right = c.x > content.width, top = c.y < 0, bottom = c.y > content.height;
  if (top) return left ? 13 : right ? 14 : 12;
  if (bottom) return left ? 16 : right ? 17 : 15;
  if (left) return 10;
  if (right) return 11;
  return 1;
}

void post_replacement(view* v, element* root, const char16_t* name, int last_hit) {
  if (!v || !root) return;
  tool::handle<event_behavior> e = make_behavior_event(root, tool::wchars(name));
  e->set_data(tool::value::make_string(tool::wchars(last_hit == hit_caption ? u"move" : u"size")));
  v->post_event(*e, false);
}

}  // namespace

int popup::on_nc_hit_test(view* v, gool::point p) {
  last_hit_code = 0;
  element* e = root.ptr();
  if (!v || !e) return 0;
  // The window's client area is the element's effects box.
  gool::rect outer = e->effects_box(v, 0), inner = e->content_box(v, 0);
  gool::point at_content{int(int64_t(p.x) - (int64_t(inner.left) - outer.left)),
                         int(int64_t(p.y) - (int64_t(inner.top) - outer.top))};
  gool::point position = e->get_position_in_view(v);
  gool::point inside{int(int64_t(p.x) + outer.left - position.x), int(int64_t(p.y) + outer.top - position.y)};
  gool::point probe_at = inside;
  element* target = e->find_element_at(v, probe_at, 1, false);
  event_mouse probe(target ? target : e, event_mouse::type_hit_test);
  probe.position = probe.view_position = at_content;
  if (!e->handle_mouse_event(v, probe)) return 0;
  int answer = probe.get_hit_test_code();
  if (answer == hit_border) answer = border_side(at_content, {inner.width(), inner.height()});
  last_hit_code = answer;
  return answer;
}

void popup::on_replacement_start(view* v) {
  in_size_move = true;
  post_replacement(v, root.ptr(), u"replacementstart", last_hit_code);
}

void popup::on_replacement_end(view* v) {
  in_size_move = false;
  post_replacement(v, root.ptr(), u"replacementend", last_hit_code);
}

}  // namespace html
