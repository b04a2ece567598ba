// Styles of parsed documents with their sheets: the cascade's order, the "style" attribute
// moving to the runtime style, per-tag adjustment, sibling sharing and interning.
#include <gtest/gtest.h>

#include <string>

#include "html/dom/document.h"
#include "html/dom/dom_fixture.h"
#include "html/dom/styled_page.h"
#include "html/markup/attribute_names.h"
#include "html/style/style.h"

namespace {

using dom_test::styled_page;

// Both inputs match "input" and "form input", so the second one's width goes from 10px to 20px by
// specificity. The first also has its own attribute: 30px beats both rules, and 7px beats the 5px
// of the id rule, but its red loses to the important green.
TEST(ElementStyle, CascadeOrderOnAFormPage) {
  styled_page page(
      "<style>"
      "input { color: blue; width: 10px }"
      "#name { color: green !important; height: 5px }"
      "form input { width: 20px }"
      "</style>"
      "<form><input id=name style='color: red; width: 30px; height: 7px'><input id=other></form>");
  struct row {
    const char* id;
    const char* property;
    const char* value;
  } rows[] = {
      {"name", "color", "rgb(0,128,0)"},  // an important rule beats the runtime style
      {"name", "width", "30px"},          // the runtime style beats rules
      {"name", "height", "7px"},
      {"other", "color", "rgb(0,0,255)"},
      {"other", "width", "20px"},  // the more specific rule
  };
  for (const row& r : rows) EXPECT_EQ(page.property(r.id, r.property), r.value) << r.id << " " << r.property;
  html::element* name = page.at("name");
  EXPECT_FALSE(name->attributes.has(html::attribute::id_style)) << "the attribute moved to the runtime style";
  EXPECT_TRUE(name->runtime_style());
  EXPECT_TRUE(name->computed_style->unshareable) << "a runtime style keeps the record private";
}

// No rule gives the li or the b a colour, so the red has to pass down two levels from the list.
TEST(ElementStyle, InheritanceFromTheViewBase) {
  styled_page page("<style>ul { color: red } li { font-size: 2em }</style><ul id=list><li id=a><b id=in>x</b></li></ul>");
  EXPECT_EQ(page.property("in", "color"), "rgb(255,0,0)");
  const html::style* base = page.view->get_default_font();
  // Compared as a multiple of the view's own font, so the test holds whatever size that font has.
  EXPECT_EQ(page.style_of(page.at("a"))->font_size.stored(), 2 * base->font_size.stored()) << "2em of the view's font";
}

// On the root, rem has no root size to refer to yet and takes the view's font. Below it, rem
// follows the root's result: with the root at 1.5em (factor 3), a paragraph of 2rem gets factor 6,
// three times the view's font.
TEST(ElementStyle, RootRelativeFontSizesOnTheRootTakeTheInitialSize) {
  struct row {
    const char* sheet;
    int root_factor;   // of the view's font, in halves
    int child_factor;  // the same for p#c
  } rows[] = {
      {"html { font-size: 1rem }", 2, 2},
      {"html { font-size: 2rem } p { font-size: 1rem }", 4, 4},
      {"html { font-size: 1.5em } p { font-size: 2rem }", 3, 6},
      {"html { font-size: 150% } p { font-size: 1em }", 3, 3},
  };
  for (const row& r : rows) {
    styled_page page(std::string("<style>") + r.sheet + "</style><p id=c>x</p>");
    page.style_all();
    int32_t base = page.view->get_default_font()->font_size.stored();
    // Multiplying before halving keeps the factor 3 exact up to a single rounding; halving first
    // would lose a unit of an odd base before it is multiplied.
    EXPECT_EQ(page.style_of(page.doc.ptr())->font_size.stored(), r.root_factor * base / 2) << r.sheet;
    EXPECT_EQ(page.style_of(page.at("c"))->font_size.stored(), r.child_factor * base / 2) << r.sheet;
  }
}

// What counts is being inside another list of any of these kinds, not the same kind or a direct
// child: l4 sits in a dir, u3 in a definition list, and d4 is a definition list inside a ul.
TEST(ElementStyle, NestedListsLoseTheirVerticalMargins) {
  styled_page page(
      "<ul id=l1><li>a<ol id=l2><li>b<ul id=l3><li>c<dir><li><ol id=l4><li>d</ol></dir></ul></ol></ul>"
      "<ol id=top style='margin-bottom: 3px'><li>e</ol>"
      // A table of contents as documentation pages write it: definition lists in definitions.
      "<dl id=toc><dt>1</dt><dd><dl id=d2><dt>1.1</dt><dd><ul id=u3><li>f</ul></dd></dl></dd></dl>"
      "<ul><li><dl id=d4><dt>g</dt></dl></ul>");
  page.style_all();
  for (const char* id : {"l2", "l3", "l4", "d2", "u3", "d4"}) {
    EXPECT_EQ(page.property(id, "margin-top"), "0dip") << id;
    EXPECT_EQ(page.property(id, "margin-bottom"), "0dip") << id;
  }
  EXPECT_EQ(page.property("l1", "margin-top"), "0.5em") << "a list at the first level keeps the sheet's margins";
  EXPECT_EQ(page.property("toc", "margin-top"), "0.5em");
  // The page's own margin survives on a list at the first level, since nothing resets it there.
  EXPECT_EQ(page.property("top", "margin-bottom"), "3px");
}

// One expectation: the element with this id has this property, written out as text.
struct property_case {
  const char* id;
  const char* property;
  const char* value;
};

// Taking the array by reference lets the compiler deduce its length, so rows can be added without
// a count. A failing row does not stop the following ones.
template <size_t n>
void expect_properties(styled_page& page, const property_case (&cases)[n]) {
  for (const property_case& c : cases) EXPECT_EQ(page.property(c.id, c.property), c.value) << c.id << " " << c.property;
}

// What documentation pages expect of plain tags: the master sheet must not undo a tag's own
// default (a block quote's indent) and gives the few looks the tag table leaves out.
TEST(ElementStyle, PlainTagsKeepTheLookDocumentsExpect) {
  styled_page page(
      "<blockquote id=q>q</blockquote><p><var id=v>n</var></p><address id=a>a</address>"
      "<table><tr><th id=h>h</th><td id=d>d</td><th id=l align=left>l</th><th id=r align=RIGHT>r</th></tr></table>");
  page.style_all();
  // A header cell is centred unless its align attribute says otherwise, and the value is matched
  // without regard to case, as "RIGHT" shows. The td keeps weight 400, so the bold look stays with
  // the th.
  const property_case cases[] = {
      {"q", "margin-left", "2em"},  {"q", "margin-top", "1em"},    {"v", "font-style", "italic"},
      {"a", "font-style", "italic"}, {"h", "font-weight", "700"},  {"h", "text-align", "center"},
      {"d", "font-weight", "400"},   {"l", "text-align", "left"},  {"r", "text-align", "right"},
  };
  expect_properties(page, cases);
}

// The master sheet gives the built-in controls their sets ("button { style-set: std-button }"):
// the set's own rules reach the element, and the document's rules still come after them.
TEST(ElementStyle, BuiltInSetsReachTheirElements) {
  styled_page page(
      "<style>button.own { padding-left: 2px }</style>"
      "<button id=b>B</button><button id=o class=own>O</button><menu class=popup id=m><li>i</li></menu>");
  page.style_all();
  // The button with the class takes 2px of padding from the document in place of the set's 10dip,
  // yet keeps the set's border: a document rule overrides single properties, not the whole set.
  const property_case cases[] = {
      {"b", "style-set", "std-button"}, {"b", "border-left-width", "1dip"}, {"b", "padding-left", "10dip"},
      {"o", "padding-left", "2px"},     {"o", "border-left-width", "1dip"}, {"m", "position", "popup"},
      {"m", "border-top-width", "1dip"},
  };
  expect_properties(page, cases);
}

// Sharing is checked by comparing pointers, since equal values in separate records would not show
// it. The two paragraphs have the same tag and attributes, but only the first matches
// :first-child; lending its record to the second would turn that one green too.
TEST(ElementStyle, SiblingSharing) {
  styled_page page(
      "<style>li { color: red } li.x { color: blue } p:first-child { color: green }</style>"
      "<ul><li id=a>1</li><li id=b>2</li><li id=c class=x>3</li><li id=d style='width: 1px'>4</li></ul>"
      "<div><p id=p1>1</p><p id=p2>2</p></div>");
  // The records are compared directly below, so all elements must have been styled first.
  page.style_all();
  EXPECT_EQ(page.at("a")->used_style.ptr(), page.at("b")->used_style.ptr()) << "identical siblings share";
  EXPECT_NE(page.at("b")->used_style.ptr(), page.at("c")->used_style.ptr()) << "attributes differ";
  EXPECT_NE(page.at("a")->used_style.ptr(), page.at("d")->used_style.ptr()) << "a runtime style";
  EXPECT_EQ(page.property("p1", "color"), "rgb(0,128,0)");
  EXPECT_NE(page.property("p2", "color"), "rgb(0,128,0)") << "a position-dependent style is not lent";
}

// The two elements have different parents, so borrowing from a sibling cannot explain the common
// record; it has to come from looking up an equal style. That requires a record not marked
// unshareable.
TEST(ElementStyle, InterningSharesEqualStylesAcrossTheDocument) {
  styled_page page("<style>em { color: red }</style><div><em id=a>1</em></div><p><em id=b>2</em></p>");
  page.style_all();
  EXPECT_EQ(page.at("a")->used_style.ptr(), page.at("b")->used_style.ptr());
  EXPECT_FALSE(page.at("a")->used_style->unshareable);
}

TEST(ElementStyle, AdjustmentsPerTag) {
  styled_page page(
      "<style>div { margin-left: auto; margin-right: 5px } td, tr, table, tbody { display: block }"
      " span { border-collapse: collapse; border-spacing: 4px }</style>"
      "<div id=d>x</div><table id=t><tbody id=tb><tr id=r><td id=c>1</td></tr></tbody></table><span id=s>s</span>");
  html::element* d = page.at("d");
  // Called for its effect: it computes the style that the next lines read from used_style.
  page.style_of(d);
  EXPECT_EQ(d->used_style->margin[html::style::side_left].unit(), html::length::flex);
  // The stored number counts thousandths, so 0.01 becomes 10.
  EXPECT_EQ(d->used_style->margin[html::style::side_left].stored(), 10) << "auto is 0.01*";
  EXPECT_EQ(page.property("d", "margin-right"), "5px");
  struct row {
    const char* id;
    int display;
  } rows[] = {{"t", html::style::display_table}, {"tb", html::style::display_table_body},
              {"r", html::style::display_table_row}, {"c", html::style::display_table_cell}};
  // The sheet asks for block on all four tags, and each still gets the table display that belongs
  // to its tag.
  for (const row& r : rows) EXPECT_EQ(page.style_of(page.at(r.id))->display, r.display) << r.id;
  EXPECT_EQ(page.style_of(page.at("tb"))->overflow_x, html::style::overflow_none);
  // Collapsed borders leave no room for spacing, so the 4px from the sheet becomes 0.
  EXPECT_EQ(page.style_of(page.at("s"))->border_spacing_x.stored(), 0);
  EXPECT_EQ(page.style_of(page.doc.ptr())->overflow_x, html::style::overflow_auto) << "the HTML root scrolls by default";
}

// Styling a child also copies editing and direction bits from its parent into its stored state.
// The child's own content_non_editable bit is set beforehand to show that it is removed when the
// parent's editable bit arrives.
TEST(ElementStyle, ParentStatesAndTheSecondComputation) {
  styled_page page("<div id=ed><p id=p>x</p></div>");
  html::element* ed = page.at("ed");
  ed->state |= html::state::content_editable | html::state::rtl;
  html::element* p = page.at("p");
  p->state |= html::state::content_non_editable;
  page.style_of(p);
  EXPECT_TRUE(p->has_state(html::state::content_editable));
  EXPECT_FALSE(p->has_state(html::state::content_non_editable));
  EXPECT_TRUE(p->has_state(html::state::rtl));
  // A computation that finds the style set after styling the parent returns it as it is.
  const html::style* first = p->computed_style.ptr();
  EXPECT_EQ(p->compute_style(page.view.ptr(), page.doc.ptr(), true, false), first);
}

TEST(ElementStyle, DisposedElementsKeepThePlaceholder) {
  styled_page page("<div id=a>x</div>");
  // The handle keeps the element alive after the tree lets go of it; a plain pointer could dangle
  // after the removal.
  html::element_handle a(page.at("a"));
  a->remove_from_parent(true, page.view.ptr());
  // The call still returns a style object, marked as a placeholder, so the result can be
  // dereferenced even for an element that is gone from the page.
  EXPECT_TRUE(a->style_for_view(page.view.ptr())->is_placeholder());
}

}  // namespace
