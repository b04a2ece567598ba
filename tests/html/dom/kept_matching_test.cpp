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

}  // namespace
