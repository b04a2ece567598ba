// The tree and the tree view by injected keys and mouse: nodes open by both arrows (swapped in
// an "rtl" list), by a click on their icon and by a double click on their caption; hidden
// options are skipped; a large file tree.
#include <gtest/gtest.h>

#include <string>

#include "controls_page.h"
#include "list_input.h"
#include "html/behaviors/control_keys.h"
#include "html/dom/element.h"
#include "html/view/event_mouse.h"

namespace {

using controls_test::controls_page;
namespace keys = html::behavior::keys;

constexpr const char* file_tree =
    "<option id=docs><caption id=docs_c>docs</caption><option id=a>a.txt</option>"
    "<option id=sub><caption id=sub_c>sub</caption><option id=b>b.txt</option></option></option>"
    "<option id=z>z.txt</option>";

std::string open_nodes(controls_page& p) {
  std::string out;
  for (const char16_t* id : {u"docs", u"sub"})
    if (p.has(id, html::state::expanded)) out += (out.empty() ? "" : ",") + test_support::ascii(id);
  return out.empty() ? "-" : out;
}

void double_click(controls_page& p, const char16_t* id) {
  gool::point at = p.middle(id);
  p.move(at);
  p.down(at);
  p.up(at);
  p.v()->on_mouse(5, 1, 0, at, 4);
  p.up(at);
  p.settle();
}

struct key_step {
  int key;
  bool taken;
  const char* current;
  const char* open;
};

void play(controls_page& p, const char16_t* list, const key_step* steps, size_t count, const char* what) {
  for (size_t i = 0; i < count; ++i) {
    const key_step& k = steps[i];
    EXPECT_EQ(p.key(k.key), k.taken) << what << " step " << i;
    EXPECT_EQ(controls_test::current_in(p, list), k.current) << what << " step " << i;
    EXPECT_EQ(open_nodes(p), k.open) << what << " step " << i;
  }
}

// Which arrow opens a node and which shuts it, without and with "rtl".
struct direction_case {
  bool rtl;
  int opens, shuts;
};
constexpr direction_case directions[] = {{false, keys::right, keys::left}, {true, keys::left, keys::right}};

TEST(SelectTreeKeys, BothArrowsInBothDirections) {
  for (const direction_case& d : directions) {
    controls_page p(std::string("<select id=t type=tree size=8>") + file_tree + "</select>");
    if (d.rtl) p.at(u"t")->state |= html::state::rtl;
    p.v()->set_focus(p.at(u"t"), 0, false);
    const key_step steps[] = {
        {keys::down, true, "docs_c", "-"},
        {d.opens, true, "docs_c", "docs"},   // opens and keeps the caption
        {d.opens, true, "a", "docs"},        // then goes to the first child
        {d.shuts, true, "docs_c", "docs"},   // from a leaf to the caption, still open
        {d.shuts, true, "docs_c", "-"},      // then shuts it
        {keys::down, true, "z", "-"},        // the hidden options are skipped
        {d.opens, false, "z", "-"},          // a leaf does not open
        {d.shuts, false, "z", "-"},          // nor shut outside any open node
    };
    play(p, u"t", steps, std::size(steps), d.rtl ? "rtl" : "ltr");
  }
}

TEST(SelectTreeKeys, TreeViewNodesAreItems) {
  for (const direction_case& d : directions) {
    controls_page p(std::string("<select id=t type=tree-view size=8>") + file_tree + "</select>");
    if (d.rtl) p.at(u"t")->state |= html::state::rtl;
    p.at(u"docs")->attach_behavior(p.v(), new controls_test::code_logger(p.log, "docs", {144, 145}));
    p.v()->set_focus(p.at(u"t"), 0, false);
    const key_step steps[] = {
        {keys::down, true, "docs", "-"},
        {d.opens, true, "docs", "docs"},
        {d.opens, true, "a", "docs"},
        {d.shuts, true, "docs", "docs"},  // a leaf goes to its node
        {d.shuts, true, "docs", "-"},
        {d.shuts, false, "docs", "-"},    // a shut top-level node goes nowhere
        {keys::down, true, "z", "-"},
    };
    play(p, u"t", steps, std::size(steps), d.rtl ? "rtl" : "ltr");
    std::string log = p.take();
    EXPECT_NE(log.find("docs:145(0)"), std::string::npos) << log;
    EXPECT_NE(log.find("docs:144(0)"), std::string::npos) << log;
  }
}

TEST(SelectTreeMouse, IconsToggleAndDoubleClicksOpen) {
  struct mouse_case {
    const char* type;
    const char16_t* icon_target;  // the icon pressed
    const char16_t* caption;      // the caption double clicked
  } cases[] = {{"tree", u"docs_c", u"docs_c"}, {"tree-view", u"docs", u"docs_c"}};
  for (const mouse_case& c : cases) {
    controls_page p(std::string("<select id=t type=") + c.type + " size=8>" + file_tree + "</select>");
    p.v()->set_focus(p.at(u"t"), 0, false);
    p.key(keys::end);
    p.take();
    controls_test::mouse_on_icon(p, html::event_mouse::mouse_down, c.icon_target, u"docs");
    EXPECT_EQ(open_nodes(p), "docs") << c.type;
    EXPECT_EQ(controls_test::current_in(p, u"t"), "z") << c.type << ": the icon leaves the current option";
    controls_test::mouse_on_icon(p, html::event_mouse::mouse_down, c.icon_target, u"docs");
    EXPECT_EQ(open_nodes(p), "-") << c.type;
    EXPECT_EQ(p.take().find("change"), std::string::npos) << c.type;
    double_click(p, c.caption);
    EXPECT_EQ(open_nodes(p), "docs") << c.type << ": a double click opens";
    std::string kept = controls_test::current_in(p, u"t");
    EXPECT_TRUE(kept == "docs_c" || kept == "docs") << c.type << " " << kept;
    double_click(p, c.caption);
    EXPECT_EQ(open_nodes(p), "-") << c.type << ": and shuts";
  }
}

TEST(SelectTreeKeys, AFileTreeOfFiveThousandNodes) {
  // 50 folders of 99 files, all shut: a move skips a folder's files, opening one shows them.
  std::string markup = "<select id=t type=tree-view size=12>";
  markup.reserve(5000 * 40);
  for (int f = 0; f < 50; ++f) {
    markup += "<option id=f" + std::to_string(f) + " value=f" + std::to_string(f) + "><caption>folder " + std::to_string(f) + "</caption>";
    for (int i = 0; i < 99; ++i) markup += "<option value=f" + std::to_string(f) + "-" + std::to_string(i) + ">file " + std::to_string(i) + "</option>";
    markup += "</option>";
  }
  controls_page p(markup + "</select>");
  p.v()->set_focus(p.at(u"t"), 0, false);
  p.key(keys::down);
  p.key(keys::down);
  EXPECT_EQ(p.value_text(u"t"), "f1");
  p.key(keys::end);
  EXPECT_EQ(p.value_text(u"t"), "f49");
  EXPECT_TRUE(p.key(keys::right));
  EXPECT_TRUE(p.key(keys::right));
  EXPECT_EQ(p.value_text(u"t"), "f49-0");
  p.key(keys::page_down);
  p.key(keys::end);
  EXPECT_EQ(p.value_text(u"t"), "f49-98");
  EXPECT_TRUE(p.key(keys::left));
  EXPECT_EQ(controls_test::current_in(p, u"t"), "f49") << "back to the folder";
}

}  // namespace
