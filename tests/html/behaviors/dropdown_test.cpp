// The dropdown select on a country form and a font-size combo, by the view's input entries on
// the manual clock: its structure, opening by press, Alt+Down and activation, the reopen guard,
// closing by Enter, Escape, Tab and clicks outside with the "change" and "currentstatechange"
// they raise, values by "as", the editable caption, the multi-select's counter and a dropdown
// rebuilt by its own "contentchange" handler.
#include <gtest/gtest.h>

#include <string>

#include "controls_page.h"
#include "html/behaviors/behavior_events.h"
#include "html/behaviors/control_keys.h"
#include "html/behaviors/dd_select_ctl.h"
#include "html/dom/selector_query.h"
#include "html/markup/tags.h"
#include "html/view/event_behavior.h"
#include "popup_host.h"

namespace {

using controls_test::controls_page;
using test_support::ascii;
namespace keys = html::behavior::keys;

std::string dropdown_part_id(html::element* e) {
  tool::ustring id;
  if (!e || !e->attributes.try_get(html::attribute::id_id, id)) return e ? "?" : "-";
  return ascii(id.to_slice());
}

// Notes "change" and "currentstatechange" aimed at its element as "change:source" and
// "current:source".
class dropdown_logger : public html::ctl {
public:
  explicit dropdown_logger(std::string& log) : log(log) { subscriptions = 0x100; }
  bool on_event(html::view*, html::element* e, html::event& ev) override {
    if (ev.is_sinking() || ev.target.ptr() != e) return false;
    const char* name = ev.get_type() == html::behavior::behavior_code::change                 ? "change"
                       : ev.get_type() == html::behavior::behavior_code::current_state_change ? "current"
                                                                                                : nullptr;
    if (!name) return false;
    if (!log.empty()) log += ' ';
    log += std::string(name) + ":" + dropdown_part_id(ev.get_source());
    return false;
  }
  std::string& log;
};

const char* const country_form =
    "<style>body{margin:0} option{height:20px}</style>"
    "<form><select type=dropdown id=country>"
    "<option id=at value=AT selected>Austria</option><option id=be value=BE>Belgium</option>"
    "<option id=cz value=CZ>Czechia</option><option id=dk value=DK>Denmark</option>"
    "</select> <input id=name></form>";

struct dropdown_page {
  explicit dropdown_page(const char* markup = country_form, const char16_t* id = u"country")
      : host(new controls_test::popup_host()), page(markup, 600, 400, host.ptr()), id(id) {
    dropdown()->attach_behavior(page.v(), new dropdown_logger(log));
    page.settle();
    log.clear();
  }
  ~dropdown_page() { host->close_all_popups(); }
  html::element* dropdown() const { return page.at(id); }
  html::element* part(const char16_t* selector) const {
    return html::select_first(page.v(), dropdown(), tool::wchars(selector), false, false);
  }
  bool open() const { return dropdown()->has_state(html::state::owns_popup); }
  std::string caption() const { return ascii(part(u"caption")->get_value_text(page.v()).to_slice()); }
  std::string take() {
    page.settle();
    std::string out = log;
    log.clear();
    return out;
  }
  void focus() {
    page.v()->set_focus(dropdown(), 0, false);
    page.settle();
  }
  std::string counter() const { return ascii(part(u"var")->get_value_text(page.v()).to_slice()); }
  // A click in the middle of the element, with the modifier keys held.
  void press_at(html::element* e, uint32_t keys = 0) {
    gool::rect r = e->border_box(page.v(), 4);
    gool::point p{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    page.move(p);
    page.down(p, 1, keys);
    page.up(p, 1, keys);
    page.settle();
  }

  tool::handle<controls_test::popup_host> host;
  controls_page page;
  const char16_t* id;
  std::string log;
};

TEST(DropdownStructure, PlainOptionsGetPopupCaptionAndButton) {
  dropdown_page d;
  std::string children;
  for (html::element* c = d.dropdown()->get_first_element_child(); c; c = c->get_next_element_sibling()) {
    int32_t tag = c->tag_id();
    children += std::string(html::tag_name_of(tag).c_str()) + "." + ascii(c->attributes.get(html::attribute::id_class).to_slice()) + "." +
                ascii(c->attributes.get(html::attribute::id_role).to_slice()) + " ";
  }
  EXPECT_EQ(children, "popup.list. caption.. button..dropdown ");
  EXPECT_EQ(d.caption(), "Austria");
  EXPECT_EQ(d.page.value_text(u"country"), "AT");
  html::element* popup = d.part(u"popup");
  EXPECT_TRUE(popup->has_state(html::state::never_focusable)) << "a closed list is out of the tab order";
  d.dropdown()->detach_behavior_by_name(d.page.v(), tool::chars("dropdown-select"));
  EXPECT_FALSE(popup->has_state(html::state::never_focusable)) << "and back in it without the dropdown";
}


// What attach shows: the caption copies the chosen option (its first rendered row for a node),
// a placeholder leaves a single space, and "as" converts the value.
TEST(DropdownStructure, CaptionAndValueByPage) {
  struct caption_case {
    const char* name;
    const char* select;
    const char* caption;
    const char* value;  // type letter and text
  } cases[] = {
      {"first by default", "<select type=dropdown id=d><option>Austria</option><option>Belgium</option></select>", "Austria", "s:Austria"},
      {"selected", "<select type=dropdown id=d><option>Austria</option><option selected>Belgium</option></select>", "Belgium", "s:Belgium"},
      {"placeholder", "<select type=dropdown id=d placeholder='Pick one'><option>Austria</option></select>", " ", "u:"},
      {"novalue wins", "<select type=dropdown id=d novalue='' placeholder='Pick'><option>Austria</option></select>", "Austria", "s:Austria"},
      {"node row", "<select type=dropdown id=d><option><span>Europe</span><option>Austria</option></option></select>", "Europe", "s:EuropeAustria"},
      {"as integer", "<select type=dropdown id=d as=integer><option value=-12>minus twelve</option></select>", "minus twelve", "i:-12"},
      {"as integer, units", "<select type=dropdown id=d as=integer><option value=12px>twelve</option></select>", "twelve", "s:12px"},
  };
  for (const caption_case& c : cases) {
    dropdown_page d(c.select, u"d");
    EXPECT_EQ(d.caption(), c.caption) << c.name;
    tool::value v = d.page.value(u"d");
    char kind = v.is_undefined() ? 'u' : v.is_string() ? 's' : v.type() == tool::value::t_int ? 'i' : '?';
    std::string text = v.is_undefined() ? "" : ascii(v.to_string().to_slice());
    EXPECT_EQ(std::string(1, kind) + ":" + text, c.value) << c.name;
    EXPECT_EQ(d.part(u"caption")->attributes.get(html::attribute::id_id).length(), 0u) << c.name;
  }
}

// Each way of opening, then the option the list shows and what the dropdown raised.
TEST(DropdownInteraction, OpensByPressAltDownAndActivation) {
  struct open_case {
    const char* name;
    void (*input)(dropdown_page&);
    bool open;
    const char* log;
  } cases[] = {
      {"press on the caption", [](dropdown_page& d) { d.press_at(d.part(u"caption")); }, true, ""},
      {"press on the button", [](dropdown_page& d) { d.press_at(d.part(u"button")); }, true, ""},
      {"Alt+Down", [](dropdown_page& d) { d.page.key(keys::down, keys::alt); }, true, ""},
      {"activation", [](dropdown_page& d) { html::behavior::post_behavior_event(d.page.v(), d.dropdown(), html::behavior::behavior_code::activate, 0); d.page.settle(); }, true, ""},
      {"Down alone moves and changes at once", [](dropdown_page& d) { d.page.key(keys::down); }, false, "change:be current:be"},
      {"Ctrl+Up", [](dropdown_page& d) { d.page.key(keys::up, keys::ctrl); }, false, ""},
  };
  for (const open_case& c : cases) {
    dropdown_page d;
    d.focus();
    c.input(d);
    EXPECT_EQ(d.open(), c.open) << c.name;
    EXPECT_EQ(d.dropdown()->has_state(html::state::expanded), c.open) << c.name;
    EXPECT_EQ(d.take(), c.log) << c.name;
  }
}

// Opened by a press and moved two options down, the popup closes each way: one "change" when
// the option differs from the one it opened with, none after Escape.
TEST(DropdownInteraction, ClosesByEnterEscapeTabAndClicks) {
  struct close_case {
    const char* name;
    void (*input)(dropdown_page&);
    const char* caption;
    const char* log;
    const char16_t* focus;
  } cases[] = {
      {"Enter", [](dropdown_page& d) { d.page.key(keys::enter); }, "Czechia", "current:be current:cz change:cz", u"country"},
      {"Escape", [](dropdown_page& d) { d.page.key(keys::escape); }, "Austria", "current:be current:cz", u"country"},
      {"Tab", [](dropdown_page& d) { d.page.key(258); }, "Czechia", "current:be current:cz change:cz", u"name"},
      {"click outside", [](dropdown_page& d) { d.press_at(d.page.at(u"name")); }, "Czechia", "current:be current:cz change:cz", u"name"},
      {"click on an option", [](dropdown_page& d) { d.press_at(d.page.at(u"dk")); }, "Denmark", "current:be current:cz current:dk change:dk", u"country"},
  };
  for (const close_case& c : cases) {
    dropdown_page d;
    d.focus();
    d.press_at(d.part(u"caption"));
    ASSERT_TRUE(d.open()) << c.name;
    d.page.key(keys::down);
    d.page.key(keys::down);
    EXPECT_EQ(d.caption(), "Czechia") << c.name << ": the caption follows the open list";
    c.input(d);
    EXPECT_FALSE(d.open()) << c.name;
    EXPECT_TRUE(d.dropdown()->has_state(html::state::collapsed)) << c.name;
    EXPECT_EQ(d.caption(), c.caption) << c.name;
    EXPECT_EQ(d.take(), c.log) << c.name;
    html::element* focus = d.page.v()->focus_element.ptr();
    EXPECT_EQ(dropdown_part_id(focus), ascii(tool::wchars(c.focus, std::char_traits<char16_t>::length(c.focus)))) << c.name;
  }
}

// A press that follows a dismissal within 402 ms of the testing clock does not reopen: the press
// on the caption that closed the popup is one gesture with its dismissal.
TEST(DropdownInteraction, PressSoonAfterADismissalDoesNotReopen) {
  struct guard_case {
    int after_ms;
    bool reopens;
  } cases[] = {{0, false}, {401, false}, {402, false}, {403, true}};
  for (const guard_case& c : cases) {
    dropdown_page d;
    d.focus();
    d.press_at(d.part(u"caption"));
    ASSERT_TRUE(d.open());
    d.page.key(keys::enter);
    ASSERT_FALSE(d.open());
    winapi_testing::advance_clock(DWORD(c.after_ms));
    d.press_at(d.part(u"button"));
    EXPECT_EQ(d.open(), c.reopens) << c.after_ms << " ms after";
  }
}

TEST(DropdownInteraction, ScriptCallsShowAndToggle) {
  dropdown_page d;
  auto call = [&](std::initializer_list<tool::value> args) {
    tool::value out;
    std::vector<tool::value> a(args);
    d.page.v()->call_behavior_method_by_name(d.dropdown(), tool::chars("showPopup"), {a.data(), a.size()}, out);
    d.page.settle();
    return d.open();
  };
  EXPECT_TRUE(call({}));
  EXPECT_FALSE(call({})) << "showing an open popup closes it";
  EXPECT_TRUE(call({tool::value::make_bool(true)}));
  EXPECT_FALSE(call({tool::value::make_int(0)}));
  EXPECT_FALSE(call({tool::value::make_null()})) << "hiding a closed popup";
}

const char* const font_size_combo =
    "<style>#size > caption { behavior: edit; white-space: pre; display: inline-block; width: 40px }</style>"
    "<select type=dropdown id=size><caption></caption><button role=dropdown></button>"
    "<popup class=list><option id=s8>8</option><option id=s10>10</option><option id=s12>12</option></popup></select>";

// The combo's caption is an editor: the dropdown leaves the focus to it, its value is the typed
// text, and a choice in the list puts the option's text into it.
TEST(DropdownInteraction, EditableCaptionTakesTypedAndChosenSizes) {
  dropdown_page d(font_size_combo, u"size");
  html::element* caption = d.part(u"caption");
  EXPECT_FALSE(d.dropdown()->is_focusable(d.page.v()));
  d.page.v()->set_focus(caption, 0, false);
  d.page.type(u"13");
  EXPECT_EQ(d.page.value_text(u"size"), "13");
  d.page.key(keys::down, keys::alt);
  ASSERT_TRUE(d.open());
  d.page.key(keys::down);
  d.page.key(keys::enter);
  EXPECT_FALSE(d.open());
  EXPECT_EQ(d.page.value_text(u"size"), "8");
  EXPECT_EQ(d.page.v()->focus_element.ptr(), caption) << "the focus goes back to the editor";
  EXPECT_EQ(d.take(), "change:? change:? current:s8 change:s8") << "each typed character, then the choice";
}

const char* const language_picker =
    "<select type=dropdown multiple id=langs>"
    "<option id=en>English</option><option id=de>German</option><option id=fr>French</option>"
    "<option id=it>Italian</option><option id=nl>Dutch</option></select>";

// The caption shows the first checked option and the counter how many more are checked.
TEST(DropdownMulti, CounterShowsTheFurtherCheckedOptions) {
  struct counter_case {
    std::vector<const char16_t*> checked;
    const char* caption;
    const char* counter;
  } cases[] = {
      {{}, "English", " "},
      {{u"fr"}, "French", " "},
      {{u"de", u"fr"}, "German", "+1"},
      {{u"nl", u"de", u"it", u"fr"}, "German", "+3"},
  };
  for (const counter_case& c : cases) {
    dropdown_page d(language_picker, u"langs");
    for (const char16_t* id : c.checked) d.page.at(id)->set_state(d.page.v(), html::state::checked);
    auto* ctl = controls_test::control_of<html::behavior::dd_multi_select_ctl>(d.dropdown());
    ASSERT_TRUE(ctl);
    ctl->update_caption(d.page.v(), d.dropdown());
    d.page.settle();
    EXPECT_EQ(d.caption(), c.caption) << c.checked.size() << " checked";
    EXPECT_EQ(d.counter(), c.counter) << c.checked.size() << " checked";
  }
}

// Ctrl+clicks in the open list check options; each click closes the popup, and the caption,
// the counter and the value follow the list's checked options. Opening keeps what is checked.
TEST(DropdownMulti, CtrlClicksInTheListCheckOptions) {
  struct pick_case {
    const char16_t* option;
    const char* caption;
    const char* counter;
    const char* value;
  } picks[] = {
      {u"fr", "French", " ", R"(["French"])"},
      {u"de", "German", "+1", R"(["German","French"])"},
      {u"nl", "German", "+2", R"(["German","French","Dutch"])"},
      {u"fr", "German", "+1", R"(["German","Dutch"])"},
  };
  dropdown_page d(language_picker, u"langs");
  d.focus();
  for (const pick_case& c : picks) {
    winapi_testing::advance_clock(1000);
    d.press_at(d.part(u"caption"));
    ASSERT_TRUE(d.open());
    d.press_at(d.page.at(c.option), keys::ctrl);
    EXPECT_FALSE(d.open()) << c.value;
    EXPECT_EQ(d.caption(), c.caption) << c.value;
    EXPECT_EQ(d.counter(), c.counter) << c.value;
    EXPECT_EQ(ascii(d.page.value(u"langs").to_list_text().to_slice()), c.value);
  }
}

TEST(DropdownMulti, PartsInOrderAndAPressOnTheCounterOpens) {
  dropdown_page d(language_picker, u"langs");
  std::string order;
  for (html::element* c = d.dropdown()->get_first_element_child(); c; c = c->get_next_element_sibling()) {
    int32_t tag = c->tag_id();
    order += std::string(html::tag_name_of(tag).c_str()) + " ";
  }
  EXPECT_EQ(order, "popup caption var button ");
  d.press_at(d.part(u"var"));
  EXPECT_TRUE(d.open());
}

// A "contentchange" handler that replaces the dropdown's options while its popup is open: the
// dropdown builds again over the new options and opens the new list, never the old one.
class rebuild_on_content_change : public html::ctl {
public:
  rebuild_on_content_change() { subscriptions = 0x100; }
  bool on_event(html::view* v, html::element* e, html::event& ev) override {
    if (ev.is_sinking() || ev.target.ptr() != e || ev.get_type() != html::behavior::behavior_code::content_change || done) return false;
    done = true;
    e->set_html(v, tool::bytes(reinterpret_cast<const uint8_t*>(markup), strlen(markup)));
    return false;
  }
  const char* markup = "<option id=no>Norway</option><option id=se>Sweden</option>";
  bool done = false;
};

TEST(DropdownStructure, RebuiltByItsContentChangeHandler) {
  dropdown_page d;
  html::element_handle old_popup = d.part(u"popup");
  d.press_at(d.part(u"caption"));
  ASSERT_TRUE(d.open());
  d.dropdown()->attach_behavior(d.page.v(), new rebuild_on_content_change());
  html::behavior::post_behavior_event(d.page.v(), d.dropdown(), html::behavior::behavior_code::content_change, 0);
  d.page.settle();
  EXPECT_FALSE(old_popup->has_state(html::state::popup)) << "the old list is no longer shown";
  html::behavior::post_behavior_event(d.page.v(), d.dropdown(), html::behavior::behavior_code::content_change, 0);
  d.page.settle();
  html::element* popup = d.part(u"popup");
  ASSERT_TRUE(popup);
  EXPECT_NE(popup, old_popup.ptr());
  EXPECT_EQ(d.caption(), "Norway");
  winapi_testing::advance_clock(1000);
  d.press_at(d.part(u"caption"));
  EXPECT_TRUE(popup->has_state(html::state::popup));
  d.page.key(keys::down);
  d.page.key(keys::enter);
  EXPECT_EQ(d.page.value_text(u"country"), "Sweden");
}

}  // namespace
