// The element helpers: attribute text as typed values, value holders, runtime style changes with the "zoom" rule, and calls posted to the view's queue.
#include <gtest/gtest.h>

#include <string>

#include "html/dom/holders.h"
#include "html/dom/styled_page.h"
#include "html/markup/attribute_names.h"
#include "html/markup/css_property_names.h"
#include "html/style/style_prop_list.h"

namespace {

using dom_test::styled_page;

// The kind steers the conversion: numeric yields an integer where the text is one and otherwise
// tries a float, while integer and float accept just their own form. Text that does not convert
// completely stays a string with its characters intact, as with 12px. So does 99999999999, which
// exceeds 32 bits.
TEST(ElementHelpers, AttributeTextAsTypedValues) {
  struct row {
    const char* text;
    const char16_t* kind;
    uint32_t type;
    const char* shown;
  } rows[] = {
      {"12", u"numeric", tool::value::t_int, "12"},       {"-3", u"numeric", tool::value::t_int, "-3"},
      {"+7", u"numeric", tool::value::t_int, "7"},        {"1.5", u"numeric", tool::value::t_float, "1.5"},
      {"12px", u"numeric", tool::value::t_string, "12px"}, {"", u"numeric", tool::value::t_string, ""},
      {"-", u"numeric", tool::value::t_string, "-"},      {"inf", u"float", tool::value::t_string, "inf"},
      {"99999999999", u"integer", tool::value::t_string, "99999999999"},
      {"1.5", u"integer", tool::value::t_string, "1.5"},  {"12", u"float", tool::value::t_float, "12.0"},
      {"12", u"string", tool::value::t_string, "12"},
  };
  for (const row& r : rows) {
    tool::ustring text = dom_test::utf16(r.text);
    tool::value v = html::typed_attribute_value(text.to_slice(), tool::wchars(r.kind));
    // The type is compared separately because the text alone cannot tell the integer 12 from the
    // string 12.
    EXPECT_EQ(v.type(), r.type) << r.text;
    EXPECT_EQ(dom_test::utf8(v.to_string().to_slice()), r.shown) << r.text;
  }
}

// The values sit on both sides of the sequential id, so removal has to take out the first and last
// attachments without skipping one or dropping the id between them.
TEST(ElementHelpers, RemovingValueHoldersKeepsTheOthers) {
  html::element_handle e = dom_test::build_element("div");
  tool::value a = tool::value::make_int(1), b = tool::value::make_int(2);
  e->add_value(a);
  e->add_sequential_id("s1");
  e->add_value(b);
  e->remove_value_holders();
  ASSERT_EQ(e->attachments().length(), 1u);
  EXPECT_EQ(e->get_sequential_id(), "s1");
}

TEST(ElementHelpers, RuntimeStyleChangesRestyleAndZoomInvalidates) {
  styled_page page("<div id=box><p id=t>x</p></div>");
  page.style_all();
  html::element* t = page.at("t");
  html::view* v = page.view.ptr();
  EXPECT_TRUE(t->set_style_property(v, tool::chars("color"), tool::wchars(u"red")));
  EXPECT_FALSE(t->set_style_property(v, tool::chars("color"), tool::wchars(u"red"))) << "an equal value";
  // The idle pass applies the pending restyle, so the computed colour is read only after it.
  page.view->on_idle();
  EXPECT_EQ(page.property("t", "color"), "rgb(255,0,0)");

  // Only "zoom" drops the layout (invalidate_style); a colour keeps it.
  struct row {
    const char* name;
    bool (*change)(html::element*, html::view*);
    bool invalidates;
  } rows[] = {
      {"text", [](html::element* e, html::view* w) { return e->set_style_property(w, tool::chars("zoom"), tool::wchars(u"2")); }, true},
      {"value",
       [](html::element* e, html::view* w) { return e->set_style_property(w, html::css_property::id_zoom, tool::value::make_float(3)); },
       true},
      {"list",
       [](html::element* e, html::view* w) {
         std::pair<uint32_t, tool::value> items[] = {{html::css_property::id_zoom, tool::value::make_float(4)}};
         return e->set_style_properties(w, tool::slice<std::pair<uint32_t, tool::value>>(items, 1));
       },
       true},
      {"colour", [](html::element* e, html::view* w) { return e->set_style_property(w, tool::chars("color"), tool::wchars(u"blue")); }, false},
  };
  for (const row& r : rows) {
    page.view->on_idle();
    // The language serves as a marker: invalidating the style clears it, so an empty value after
    // the change shows that the layout was dropped. The idle pass before it settles the previous
    // row's work first.
    t->lang = u"xx";
    EXPECT_TRUE(r.change(t, v)) << r.name;
    EXPECT_EQ(t->lang.is_empty(), r.invalidates) << r.name;
  }
  // Clearing reports whether there was a property to remove, so the second call returns false.
  EXPECT_TRUE(t->clear_style_property(v, html::css_property_id_of("color")));
  EXPECT_FALSE(t->clear_style_property(v, html::css_property_id_of("color")));
}

// Records each call as one letter, T or F for its argument, so that a single string shows how many
// calls ran and in which order.
struct posted_probe : html::element {
  posted_probe() : html::element(html::tag::id_div) {}
  bool poke(html::view*, bool flag) {
    calls += flag ? "T" : "F";
    return true;
  }
  std::string calls;
};

TEST(ElementHelpers, PostedCallsRunFromTheQueue) {
  styled_page page("<div id=box></div>");
  tool::handle<posted_probe> e(new posted_probe());
  html::view* v = page.view.ptr();
  // The cast to a method pointer of the base class is valid here because the object it is later
  // called on really is a posted_probe.
  auto m = static_cast<html::element::deferred_method>(&posted_probe::poke);
  EXPECT_TRUE(e->post_method(v, m, true));
  EXPECT_TRUE(e->post_method(v, m, true)) << "each call is a new delegate";
  EXPECT_TRUE(e->post_method(v, m, false));
  // Posting only queues. Nothing runs until the queue is drained, which then keeps the posting
  // order and both of the identical calls.
  EXPECT_EQ(e->calls, "");
  page.view->drain_posted(false);
  EXPECT_EQ(e->calls, "TTF");
}

}  // namespace
