// Restyles after a class change that rules test only on the element itself: below it, elements
// keep what they matched and only cascade again, and the page lays out as a fresh load of the
// changed markup does; a change between the class change and the restyle makes them match again.
#include <gtest/gtest.h>

#include <string>

#include "html/layout/box_tree_dump.h"
#include "html/dom/document.h"
#include "html/dom/dom_fixture.h"
#include "html/dom/element_walker.h"
#include "html/layout/layout_fixture.h"
#include "html/markup/attribute_names.h"
#include "html/markup/tags.h"
#include "html/style/style.h"

namespace {

const char* const kept_sheet =
    "<style>.big { font-size: 24px; color: red; --gap: 6px } .wide { width: 300px } p { margin: 1em 0 }"
    " span { padding-left: 2em; border-left: 2px solid currentColor } i { margin-left: var(--gap, 1px) }"
    " .big-only b { color: blue }</style>";
const char* const kept_body =
    "<p>one <span>two</span> <i>three</i></p><div><p>four <b>five</b></p><p>six</p></div>";

std::string kept_page(const char* body_class) {
  std::string open = body_class ? std::string("<body class='") + body_class + "'>" : "<body>";
  return std::string(kept_sheet) + open + kept_body + "</body>";
}

int kept_below(html::element* top) {
  int kept = 0;
  for (html::element* e = html::next_element_in_order(top, top); e; e = html::next_element_in_order(e, top))
    kept += (e->box_flags & html::element::match_kept) != 0;
  return kept;
}

TEST(KeptMatching, ABodyClassChangeLaysOutAsAFreshLoad) {
  layout_test::laid_out page = layout_test::lay_out(kept_page(nullptr), 500, 400);
  html::element* body = page.doc->get_body();
  ASSERT_TRUE(body);
  for (const char* classes : {"big", "big wide", "wide", ""}) {
    body->set_attribute(html::attribute::id_class, dom_test::utf16(classes), page.view.ptr());
    page.view->on_idle();
    EXPECT_GT(kept_below(body), 3) << classes;
    EXPECT_EQ(box_tree::dump(page.view.ptr(), page.doc.ptr()), layout_test::lay_out(kept_page(classes), 500, 400).dump)
        << classes;
  }
}

// Between the class change and the restyle, an element below changes in ways no restyle is
// asked for (its attribute written directly, a child moved in): what selectors read of it
// changed, so the elements below match again.
TEST(KeptMatching, ChangesBeforeTheRestyleMatchAgain) {
  const std::string page = "<style>.big { color: green } [data-x] b { color: red } p + b { width: 3px }</style>"
                           "<body><p id=p><b id=b>x</b></p><div id=d><i>y</i></div></body>";
  for (int change = 0; change < 2; ++change) {
    layout_test::laid_out r = layout_test::lay_out(page, 400, 300);
    html::element* body = r.doc->get_body();
    body->set_attribute(html::attribute::id_class, u"big", r.view.ptr());
    if (change == 0) {
      r.by_id(u"p")->attributes.set(html::attribute_id_of_cstr("data-x"), u"1");
    } else {
      html::element_handle b(r.by_id(u"b"));
      b->remove_from_parent(false, nullptr);
      r.by_id(u"d")->insert_child_at(0, html::node_handle(b.ptr()), nullptr);
      r.by_id(u"d")->insert_child_at(0, html::node_handle(new html::element(html::tag::id_p)), nullptr);
    }
    r.view->on_idle();
    r.doc->update_state_styles(r.view.ptr());
    html::element* b = r.by_id(u"b");
    tool::handle<html::style> restyled = b->used_style;
    r.doc->get_style_bag().forget_computed_styles();
    b->drop_style_resources();
    EXPECT_FALSE(html::style::differs(*restyled, *b->compute_style(r.view.ptr(), r.doc.ptr(), false, true))) << change;
  }
}

}  // namespace
