// The expandable and collapsible lists and details on a settings page: which item starts open,
// caption clicks, the arrows, "open", and the "expand" and "collapse" events.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controls_page.h"
#include "html/behaviors/control_keys.h"
#include "html/behaviors/ctl_factory.h"
#include "html/behaviors/expandable_ctl.h"
#include "html/dom/element.h"
#include "html/markup/attribute_names.h"

namespace {

using controls_test::code_logger;
using controls_test::controls_page;
namespace keys = html::behavior::keys;

// A settings accordion: each section's caption is found by its tag, its class or its role.
std::string settings_accordion(const char* behavior, const char* defaults = "privacy") {
  auto d = [&](const char* id) { return std::string(defaults).find(id) != std::string::npos ? " default" : ""; };
  return std::string("<div id=acc style='behavior: ") + behavior + "'>" +
         "<section id=general" + d("general") + "><caption id=general-cap>General</caption>" +
         "<p id=general-body>Language <input id=lang value=en></p><p><button id=reset>Reset</button></p></section>" +
         "<section id=privacy" + d("privacy") + "><h3 class=caption id=privacy-cap>Privacy</h3>" +
         "<p id=privacy-body>Send usage data</p></section>" +
         "<section id=updates" + d("updates") + "><div role=caption id=updates-cap><span id=updates-icon>+</span> Updates</div>" +
         "<p id=updates-body>Check daily</p></section></div>";
}

// Each item as "e" expanded, "c" collapsed or "-" neither, "*" when current.
std::string item_states(controls_page& p) {
  std::string out;
  for (const char16_t* id : {u"general", u"privacy", u"updates"}) {
    html::element* e = p.at(id);
    out += e->has_state(html::state::expanded) ? 'e' : e->has_state(html::state::collapsed) ? 'c' : '-';
    if (e->has_state(html::state::current)) out += '*';
    out += ' ';
  }
  out.pop_back();
  return out;
}

// The page with "expand" (145) and "collapse" (144) logged on each of the elements named.
struct logged_page : controls_page {
  logged_page(const std::string& body, std::vector<const char16_t*> ids) : controls_page(body) {
    for (const char16_t* id : ids)
      at(id)->attach_behavior(v(), new code_logger(log, test_support::ascii(tool::wchars(id, std::char_traits<char16_t>::length(id))), {144, 145}));
  }
};

logged_page accordion(const char* behavior, const char* defaults = "privacy") {
  return logged_page(settings_accordion(behavior, defaults), {u"general", u"privacy", u"updates"});
}

TEST(ExpandableList, DefaultOpensOneChild) {
  struct default_case {
    const char* defaults;
    const char* expected;
  } cases[] = {
      {"privacy", "c e c"},
      {"", "c c c"},
      {"updates", "c c e"},
      // Only the first "default" child opens.
      {"general,updates", "e c c"},
  };
  for (const char* behavior : {"expandable-list", "collapsible-list"})
    for (const auto& c : cases) {
      logged_page p = accordion(behavior, c.defaults);
      EXPECT_EQ(item_states(p), c.expected) << behavior << " " << c.defaults;
      EXPECT_EQ(p.take(), "") << "attaching raises nothing";
    }
}

TEST(ExpandableList, CaptionClicks) {
  struct click_step {
    const char16_t* clicked;
    const char* states;
    const char* events;
  };
  struct click_case {
    const char* behavior;
    std::vector<click_step> steps;
  } cases[] = {
      {"expandable-list",
       {
           // The open item's caption again: nothing.
           {u"privacy-cap", "c e c", ""},
           // A span inside a caption by role opens its item.
           {u"updates-icon", "c c e*", "privacy:144(0) updates:145(0)"},
           // A CAPTION element.
           {u"general-cap", "e* c c", "updates:144(0) general:145(0)"},
           // Outside every caption: the open item's body, another item's body.
           {u"general-body", "e* c c", ""},
           {u"privacy-body", "e* c c", ""},
           // The open item's caption does not close it in an expandable list.
           {u"general-cap", "e* c c", ""},
           // A button in an item's body keeps its own clicks.
           {u"reset", "e* c c", "reset:press(0) reset:click(1)"},
       }},
      {"collapsible-list",
       {
           {u"privacy-cap", "c c* c", "privacy:144(0)"},
           // Closed and still current, the same item opens again.
           {u"privacy-cap", "c e* c", "privacy:145(0)"},
           {u"updates-cap", "c c e*", "privacy:144(0) updates:145(0)"},
           {u"updates-body", "c c e*", ""},
       }},
  };
  for (const auto& c : cases) {
    logged_page p = accordion(c.behavior);
    for (const auto& s : c.steps) {
      p.click(s.clicked);
      EXPECT_EQ(item_states(p), s.states) << c.behavior << " " << test_support::ascii(s.clicked);
      EXPECT_EQ(p.take(), s.events) << c.behavior << " " << test_support::ascii(s.clicked);
    }
  }
}

TEST(ExpandableList, MainButtonPressesAreTaken) {
  logged_page p = accordion("expandable-list");
  // Whether the press was taken; the button goes up again.
  auto press = [&](const char16_t* id, uint32_t buttons) {
    gool::point at = p.middle(id);
    p.move(at);
    bool taken = p.v()->on_mouse(4, buttons, 0, at, 4);
    p.v()->on_mouse(3, buttons, 0, at, 4);
    return taken;
  };
  // A press outside every caption changes nothing but is taken; another button is not.
  EXPECT_TRUE(press(u"privacy-body", 1));
  EXPECT_FALSE(press(u"privacy-body", 2));
  EXPECT_FALSE(press(u"updates-cap", 2));
  EXPECT_EQ(item_states(p), "c e c");
  EXPECT_EQ(p.take(), "");
}

TEST(ExpandableList, ArrowsOpenTheNeighbours) {
  struct key_step {
    int key;
    bool taken;
    const char* states;
    const char* events;
  };
  struct key_case {
    const char* defaults;
    std::vector<key_step> steps;
  } cases[] = {
      {"privacy",
       {
           {keys::down, true, "c c e*", "privacy:144(0) updates:145(0)"},
           // The last item: nothing, still taken.
           {keys::down, true, "c c e*", ""},
           {keys::up, true, "c e* c", "updates:144(0) privacy:145(0)"},
           {keys::up, true, "e* c c", "privacy:144(0) general:145(0)"},
           {keys::up, true, "e* c c", ""},
           // Other keys go on.
           {keys::right, false, "e* c c", ""},
       }},
      // No open item: the arrows do nothing and are taken.
      {"", {{keys::down, true, "c c c", ""}, {keys::up, true, "c c c", ""}}},
  };
  for (const auto& c : cases) {
    logged_page p = accordion("expandable-list", c.defaults);
    p.v()->set_focus(p.at(u"acc"), 0, true);
    p.take();
    for (const auto& s : c.steps) {
      EXPECT_EQ(p.key(s.key), s.taken) << c.defaults << " " << s.key;
      EXPECT_EQ(item_states(p), s.states) << c.defaults << " " << s.key;
      EXPECT_EQ(p.take(), s.events) << c.defaults << " " << s.key;
    }
  }
}

TEST(ExpandableList, ClickingACaptionLetsTheArrowsWork) {
  logged_page p = accordion("expandable-list");
  p.click(u"general-cap");
  p.take();
  EXPECT_TRUE(p.key(keys::down));
  EXPECT_EQ(item_states(p), "c e* c");
}

TEST(ExpandableList, StatesSetByScriptAreFollowed) {
  logged_page p = accordion("expandable-list");
  // A script opens another item itself: the next arrow starts from it.
  p.at(u"privacy")->clear_state(p.v(), html::state::expanded);
  p.at(u"general")->set_state(p.v(), html::state::expanded);
  p.v()->set_focus(p.at(u"acc"), 0, true);
  p.take();
  p.key(keys::down);
  EXPECT_EQ(item_states(p), "c e* c");
  EXPECT_EQ(p.take(), "general:144(0) privacy:145(0)");
}

// A details element of the same page.
std::string details_page(const char* open) {
  return std::string("<details id=adv") + open +
         "><summary id=adv-sum>Advanced</summary><p id=adv-body>Proxy <input id=proxy></p></details>";
}

std::string details_state(controls_page& p) {
  html::element* e = p.at(u"adv");
  return e->has_state(html::state::expanded) ? "e" : e->has_state(html::state::collapsed) ? "c" : "-";
}

// Whether the details box is taller than its summary.
bool body_shown(controls_page& p) {
  return p.at(u"adv")->border_box(p.v(), 4).height() > p.at(u"adv-sum")->border_box(p.v(), 4).height();
}

TEST(Details, OpenAttributeOnAttach) {
  struct open_case {
    const char* open;
    const char* state;
    bool shown;
  } cases[] = {
      {"", "-", false}, {" open", "e", true},         {" open=open", "e", true}, {" open=yes", "e", true},
      {" open=false", "c", false}, {" open=no", "c", false}, {" open=off", "c", false},
  };
  for (const auto& c : cases) {
    controls_page p(details_page(c.open));
    EXPECT_EQ(details_state(p), c.state) << c.open;
    EXPECT_EQ(body_shown(p), c.shown) << c.open;
    EXPECT_EQ(p.take(), "") << c.open;
  }
}

TEST(Details, OpenAttributeChanges) {
  struct change_case {
    const char* open;
    const char16_t* set;  // null removes "open"
    const char* state;
  } cases[] = {
      {" open", nullptr, "c"},    {"", u"", "e"},
      {" open=no", u"yes", "e"},  {" open", u"off", "c"},
  };
  static const uint32_t open_id = html::attribute_id_of_cstr("open");
  for (const auto& c : cases) {
    logged_page p(details_page(c.open), {u"adv"});
    if (c.set) p.at(u"adv")->set_attribute(open_id, tool::ustring(c.set), p.v());
    else p.at(u"adv")->remove_attribute(open_id, p.v());
    p.settle();
    EXPECT_EQ(details_state(p), c.state) << c.open << " " << (c.set ? test_support::ascii(c.set) : "removed");
    EXPECT_EQ(body_shown(p), *c.state == 'e') << c.open;
    EXPECT_EQ(p.take(), "") << "attributes raise nothing";
  }
}

TEST(Details, TheSummaryToggles) {
  logged_page p(details_page(""), {u"adv"});
  struct click_step {
    const char16_t* clicked;
    const char* state;
    const char* events;
  } steps[] = {
      {u"adv-sum", "e", "adv-sum:press(0) adv-sum:click(0) adv:145(0)"},
      {u"adv-body", "e", ""},
      {u"adv-sum", "c", "adv-sum:press(0) adv-sum:click(0) adv:144(0)"},
      {u"adv-sum", "e", "adv-sum:press(0) adv-sum:click(0) adv:145(0)"},
  };
  for (const auto& s : steps) {
    p.click(s.clicked);
    EXPECT_EQ(details_state(p), s.state) << test_support::ascii(s.clicked);
    EXPECT_EQ(body_shown(p), *s.state == 'e') << test_support::ascii(s.clicked);
    EXPECT_EQ(p.take(), s.events) << test_support::ascii(s.clicked);
  }
}

TEST(Details, ClicksFromElsewhereDoNotToggle) {
  // A click raised by the details element itself, and by a clickable that is no summary.
  logged_page p("<details id=adv open><summary>Advanced</summary><p><button id=apply>Apply</button></p></details>",
                {u"adv"});
  html::behavior::post_behavior_event(p.v(), p.at(u"adv"), html::behavior::behavior_code::click, 0);
  p.click(u"apply");
  EXPECT_EQ(details_state(p), "e");
  EXPECT_EQ(p.take(), "adv:click(0) apply:press(0) apply:click(1)");
}

TEST(ExpandableRegistration, FactoriesByName) {
  html::register_builtin_behaviors();
  struct name_case {
    const char* name;
    bool collapsible;
    bool details;
  } cases[] = {{"expandable-list", false, false}, {"collapsible-list", true, false}, {"details", false, true}};
  for (const auto& c : cases) {
    tool::handle<html::ctl_factory> f = html::find_ctl_factory(tool::chars(c.name));
    ASSERT_TRUE(f) << c.name;
    tool::handle<html::ctl> made = f->create(nullptr);
    EXPECT_EQ(std::string(made->get_name().c_str()), c.name);
    EXPECT_EQ(made->get_type(), 19) << c.name;
    EXPECT_EQ(dynamic_cast<html::behavior::collapsible_ctl*>(made.ptr()) != nullptr, c.collapsible) << c.name;
    EXPECT_EQ(dynamic_cast<html::behavior::details_ctl*>(made.ptr()) != nullptr, c.details) << c.name;
    EXPECT_EQ(made->get_passport(nullptr, nullptr), nullptr) << c.name;
  }
}

}  // namespace
