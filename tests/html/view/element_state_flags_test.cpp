// Element state changes: exclusive pairs, restyles of what selectors test, disabled and
// read-only reaching the subtree at once, focus moving out of a disabled subtree, popups closed
// with the states that own them, focus records, controls taking changes over, listener flags.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "html/behaviors/ctl.h"
#include "html/dom/document.h"
#include "html/dom/dom_fixture.h"
#include "html/markup/tags.h"
#include "html/view/event_behavior.h"

namespace {

namespace st = html::state;
using html::element;
using html::element_handle;
using tool::handle;

// An element that notes the records sent to its default handling.
class flag_noting_element : public element {
public:
  flag_noting_element(std::vector<std::string>& log, const char* name) : element(html::tag::id_div), log_(log), name_(name) {}
  // Writes the type before the reason, so "control 18/1" is a record of type 18 with reason 1. The
  // answer false leaves the record unhandled.
  bool handle_click_default(html::view*, html::event& e) override {
    log_.push_back(name_ + " " + std::to_string(e.get_type()) + "/" + std::to_string(e.get_reason()));
    return false;
  }

private:
  // Shared by several elements of one test, so the entries give the order in which those elements
  // were told.
  std::vector<std::string>& log_;
  std::string name_;
};

// A view with an active window and one popup anchored at a chosen element.
class flag_state_view : public dom_test::recording_view {
public:
  // Read from a field, so that a test can deactivate the window halfway and see which states
  // depend on it.
  bool is_active_window() const override { return active; }
  element* get_root_element() const override { return root; }
  // Answers true for the anchor alone. For other elements it answers false and logs nothing, so a
  // state change on them does not show up as a popup call.
  bool close_popups_anchored_at(element* e) override {
    if (e != popup_anchor) return false;
    log.push_back("close popups " + dom_test::label(e));
    return true;
  }
  void enable_popup_of(element* e, bool on) override {
    log.push_back(std::string(on ? "enable popup " : "disable popup ") + dom_test::label(e));
  }
  // Logs the request without touching the state bits, so a "popup" bit that survives shows that
  // the element left it to the view.
  bool close_popup(element* e, bool) override {
    log.push_back("close popup " + dom_test::label(e));
    return true;
  }
  // Focus lands where asked: these tests are about the state bits, not the focus manager's
  // choice of element.
  bool set_focus(element* e, int reason, bool) override {
    // Keeps the old element alive until it has lost its states, since focus_element stops
    // referring to it two lines further down.
    element_handle old(focus_element.ptr());
    if (old.ptr() == e) return true;
    // Set before either element changes its states, so both already see the new focus when they
    // are told.
    focus_element = e;
    if (old) old->lose_focus_states(this);
    // Reasons 2 and 3 count as keyboard focus and add tab_focus to focus. Reason 1, the mouse,
    // gives focus alone.
    if (e) e->gain_focus_states(this, reason == 2 || reason == 3);
    return true;
  }

  bool active = true;
  // Stays null unless a test sets it, in which case the view reports no root element.
  element* root = nullptr;
  element* popup_anchor = nullptr;
};

// A focus record of a code and reason.
class flag_focus_record : public html::event {
public:
  flag_focus_record(element* target, int code, int reason) : event(target, code), reason_(reason) {}
  // Rebuilds the record from target, code and reason; the other fields of the base class are not
  // carried over.
  handle<html::event> clone() const override { return new flag_focus_record(target.ptr(), code, reason_); }
  int get_group() const override { return html::event_group::focus; }
  int get_reason() const override { return reason_; }

private:
  int reason_;
};

// The view is attached before any child is added, so that elements appended by a test enter a
// document that is already shown. The caller keeps the returned handle for as long as it works on
// the tree.
handle<html::document> flag_shown_document(html::view* v) {
  handle<html::document> doc(new html::document(tool::wchars(u"about:blank"), html::tag::id_html));
  doc->attach_view(v);
  return doc;
}

TEST(ElementStateFlags, SettingAndClearingKeepPairs) {
  struct {
    const char* name;
    // Decides the answer as well: in these rows the call returns true exactly when the element is
    // in the document, even if no bit changes.
    bool in_document;
    uint64_t before;
    bool set;
    uint64_t bits;
    // The complete state word, not just the bits asked for. Clearing collapsed on collapsed|hover
    // must leave expanded|hover: the partner comes in and the unrelated bit stays.
    uint64_t after;
    bool answer;
  } cases[] = {
      {"hover and active on a hovered element change nothing", true, st::hover, true, st::hover | st::active, st::hover, true},
      {"collapsed replaces expanded", true, st::expanded, true, st::collapsed, st::collapsed, true},
      {"checked replaces unchecked", true, st::unchecked, true, st::checked, st::checked, true},
      {"outside the public bits nothing is set", true, 0, true, st::has_child, 0, true},
      {"without a document the bits are set", false, 0, true, st::visited, st::visited, false},
      {"clearing expanded without a document collapses", false, st::expanded, false, st::expanded, st::collapsed, false},
      {"clearing collapsed expands", true, st::collapsed | st::hover, false, st::collapsed, st::expanded | st::hover, true},
      {"clearing both of the pair leaves neither", true, st::collapsed, false, st::expanded | st::collapsed, 0, true},
      {"clearing an unset bit changes nothing", true, st::hover, false, st::active, st::hover, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    handle<flag_state_view> v(new flag_state_view());
    handle<html::document> doc = flag_shown_document(v.ptr());
    element_handle e = dom_test::build_element("div");
    if (c.in_document) doc->append_child(e, v.ptr());
    // Assigned directly, so the starting state gets no pairing or restyling of its own and the
    // call below is the only change.
    e->state = c.before;
    bool answer = c.set ? e->set_state(v.ptr(), c.bits) : e->clear_state(v.ptr(), c.bits);
    EXPECT_EQ(answer, c.answer);
    EXPECT_EQ(e->state, c.after);
  }
}

TEST(ElementStateFlags, RestyleOnlyWhatSelectorsTest) {
  handle<flag_state_view> v(new flag_state_view());
  handle<html::document> doc = flag_shown_document(v.ptr());
  element_handle e = dom_test::build_element("div#a(p#b)");
  doc->append_child(e, v.ptr());
  element* p = dom_test::by_id(e.ptr(), "b");
  // Empties the log of what the insertion requested, so that the checks below see the state
  // changes alone.
  v->take();
  // The style_state_mask of p does not contain hover yet, so the bit changes without an update.
  p->set_state(v.ptr(), st::hover);
  EXPECT_EQ(v->take(), "");
  // From here on selectors are said to test hover and collapsed. Expanded is left out on purpose:
  // setting it must still count, through its partner.
  p->style_state_mask = st::hover | st::collapsed;
  p->clear_state(v.ptr(), st::hover);
  p->set_state(v.ptr(), st::hover);
  // The pair counts as changed when its partner is tested; expanding re-measures first. Only
  // the element's own subtree takes styles from its states.
  p->set_state(v.ptr(), st::expanded);
  std::string log = v->take();
  // The first two updates come from clearing and setting hover. Setting expanded accounts for the
  // last two, a 5 followed by a 1.
  EXPECT_EQ(log, "update p#b 1; update p#b 1; update p#b 5; update p#b 1");
  // Selectors of the next sibling test them: the parent's subtree holds that sibling.
  p->internal_flags |= html::flag::sibling_tested;
  // The same kind of change as before, but the request now names the parent div#a instead of p#b.
  p->clear_state(v.ptr(), st::hover);
  EXPECT_EQ(v->take(), "update div#a 1");
  // While the styles are recomputed as a group, nothing is requested.
  p->internal_flags |= html::flag::restyle_deferred;
  p->clear_state(v.ptr(), st::hover);
  EXPECT_EQ(v->take(), "");
}

TEST(ElementStateFlags, StatesAScriptSetsOutliveTheFirstStyle) {
  // The attribute states are read when the element is first styled; a change a script made
  // before that is not undone by the reading.
  struct {
    const char* name;
    const char* element;
    bool set;
    uint64_t bits;
    bool has_after;
    // True where the change is made while the element is still outside the document and it is
    // inserted afterwards.
    bool inserted_after = false;
  } cases[] = {
      {"disabled set without the attribute", "div", true, st::disabled, true},
      {"disabled cleared with the attribute", "div[disabled=\"\"]", false, st::disabled, false},
      {"checked set without the attribute", "div", true, st::checked, true},
      {"read-only cleared with the attribute", "div[readonly=\"\"]", false, st::readonly, false},
      {"disabled set before the element is inserted", "div", true, st::disabled, true, true},
      {"disabled cleared before the element is inserted", "div[disabled=\"\"]", false, st::disabled, false, true},
  };
  for (const auto& c : cases) {
    handle<flag_state_view> v(new flag_state_view());
    handle<html::document> doc = flag_shown_document(v.ptr());
    element_handle e = dom_test::build_element(c.element);
    if (!c.inserted_after) doc->append_child(e, v.ptr());
    // Runs before the first style_for_view in each row, which is the order under test: the
    // attribute is read later and must not win.
    if (c.set) e->set_state(v.ptr(), c.bits);
    else e->clear_state(v.ptr(), c.bits);
    if (c.inserted_after) doc->append_child(e, v.ptr());
    // The first styling, where the disabled and readonly attributes are read. For the row that
    // clears disabled on a div with that attribute, the state must still be clear afterwards.
    e->style_for_view(v.ptr());
    EXPECT_EQ(e->has_state(c.bits), c.has_after) << c.name;
  }
}

TEST(ElementStateFlags, DisablingReachesEveryDescendantAtOnce) {
  handle<flag_state_view> v(new flag_state_view());
  handle<html::document> doc = flag_shown_document(v.ptr());
  std::vector<std::string> log;
  // Three nested elements writing to one log, so that both the reach of a change and the order of
  // its records can be checked.
  element_handle fieldset(new flag_noting_element(log, "fieldset"));
  element_handle inner(new flag_noting_element(log, "inner"));
  element_handle control(new flag_noting_element(log, "control"));
  doc->append_child(fieldset, v.ptr());
  fieldset->append_child(inner, v.ptr());
  inner->append_child(control, v.ptr());
  // Read once, so that the inherited readings are cached as enabled.
  EXPECT_FALSE(control->is_disabled());
  EXPECT_FALSE(control->is_readonly());
  // Reason 2 is keyboard focus, so the control ends up with focus and tab_focus, and there is
  // something to take away when its ancestor is disabled.
  v->set_focus_guarded(control.ptr(), 2, false);
  ASSERT_TRUE(control->has_state(st::focus | st::tab_focus));

  EXPECT_TRUE(fieldset->set_state(v.ptr(), st::disabled));
  // The control's own bits were not set by the test. Its answer follows the fieldset two levels
  // up, although an enabled reading was taken just before.
  EXPECT_TRUE(control->is_disabled());
  // The focus left the disabled subtree.
  EXPECT_EQ(v->focus_element.ptr(), nullptr);
  EXPECT_FALSE(control->has_state(st::focus | st::tab_focus));
  // Every element hears of it, in document order, once the posted task runs.
  EXPECT_TRUE(log.empty());
  v->drain_posted(false);
  // Reason 1 stands for disabled here and 0 for enabled again, as the second round shows.
  EXPECT_EQ(log, (std::vector<std::string>{"fieldset 18/1", "inner 18/1", "control 18/1"}));
  log.clear();

  EXPECT_TRUE(fieldset->clear_state(v.ptr(), st::disabled));
  EXPECT_FALSE(control->is_disabled());
  v->drain_posted(false);
  EXPECT_EQ(log, (std::vector<std::string>{"fieldset 18/0", "inner 18/0", "control 18/0"}));
  log.clear();

  // Read-only tells at once.
  inner->set_state(v.ptr(), st::readonly);
  EXPECT_TRUE(control->is_readonly());
  // Read-only travels down from inner and does not reach the fieldset above it.
  EXPECT_FALSE(fieldset->is_readonly());
  // No drain_posted comes before this check: unlike the disabled records, those of type 27 arrive
  // during the call itself.
  EXPECT_EQ(log, (std::vector<std::string>{"inner 27/1", "control 27/1"}));
  inner->remove_state_bits(st::readonly, nullptr);
  EXPECT_FALSE(control->is_readonly());
  std::string popups;
  // Keeps the popup entries and skips the update requests. Two are expected, one for each change
  // of the fieldset: the descendants cause none, and neither does read-only. The label is a bare
  // "div" because the element has no id.
  for (const std::string& entry : v->log)
    if (entry.find("popup") != std::string::npos) popups += entry + ";";
  EXPECT_EQ(popups, "disable popup div;enable popup div;");
}

TEST(ElementStateFlags, DisablingAnAncestorOfADeepChainLoops) {
  handle<flag_state_view> v(new flag_state_view());
  handle<html::document> doc = flag_shown_document(v.ptr());
  element_handle top = dom_test::build_element("div");
  doc->append_child(top, v.ptr());
  element* bottom = top.ptr();
  for (int i = 0; i < 10000; ++i) {
    // The chain is linked by hand, with the parent link, index 0 and the child list of the parent,
    // which avoids 10,000 calls of append_child. All three have to agree for the walks up and down
    // to work. Once pushed, the child is held by its parent, so bottom may be a plain pointer.
    element_handle c(new element(html::tag::id_div));
    c->set_parent_link(bottom);
    c->set_index(0);
    bottom->children.push(c);
    bottom = c.ptr();
  }
  // Reading the bottom first leaves an enabled answer cached there, which the change at the top
  // then has to replace 10,000 levels further down.
  EXPECT_FALSE(bottom->is_disabled());
  top->set_state(v.ptr(), st::disabled);
  EXPECT_TRUE(bottom->is_disabled());
  // Runs the posted records for the whole chain while it is still disabled, so the telling of the
  // elements is put to the test at this depth as well.
  v->drain_posted(false);
  top->clear_state(v.ptr(), st::disabled);
  EXPECT_FALSE(bottom->is_disabled());
}

TEST(ElementStateFlags, OwnedFocusAndPopupsStay) {
  handle<flag_state_view> v(new flag_state_view());
  handle<html::document> doc = flag_shown_document(v.ptr());
  v->root = doc.ptr();
  // Written directly, so the document owns the focus without any focus change having taken place.
  doc->state |= st::owns_focus;
  // The call answers true and yet the bit stays, because this is the root element of an active
  // window. Once the window is inactive the same call clears it.
  EXPECT_TRUE(doc->clear_state(v.ptr(), st::owns_focus));
  EXPECT_TRUE(doc->has_state(st::owns_focus));
  v->active = false;
  doc->clear_state(v.ptr(), st::owns_focus);
  EXPECT_FALSE(doc->has_state(st::owns_focus));

  element_handle anchor = dom_test::build_element("button");
  doc->append_child(anchor, v.ptr());
  anchor->state |= st::owns_popup | st::hover;
  v->popup_anchor = anchor.ptr();
  // Drops the entries from inserting the button, so that the check sees just the call made by
  // clear_state.
  v->take();
  anchor->clear_state(v.ptr(), st::owns_popup | st::hover);
  EXPECT_EQ(v->take(), "close popups button");
  // An exact comparison: hover went as asked, while owns_popup is left in place after the view was
  // told to close the popups.
  EXPECT_EQ(anchor->state, uint64_t(st::owns_popup));

  // A popup root losing "popup" is closed by the view, which clears the bit.
  anchor->state |= st::popup;
  anchor->clear_state(v.ptr(), st::popup);
  EXPECT_EQ(v->take(), "close popup button");
  // The close_popup of this view only logs, so the bit is still there: clear_state itself did not
  // remove it.
  EXPECT_TRUE(anchor->has_state(st::popup));
}

TEST(ElementStateFlags, FocusRecords) {
  struct {
    const char* name;
    int code;
    int reason;
    // Tells whether the view's focus is on the element when the record arrives. A focus record for
    // an element that does not have the view's focus changes nothing.
    bool focused;
    // Blur takes active away together with focus and tab_focus and leaves hover. Focusin and
    // focusout touch owns_focus alone, and the handled mark on a focusin does not stop it.
    uint64_t before, after;
  } cases[] = {
      {"focus by keyboard", 2, 2, true, 0, st::focus | st::tab_focus},
      {"focus by mouse", 2, 1, true, 0, st::focus},
      {"focus of another element", 2, 2, false, 0, 0},
      {"blur", 3, 0, true, st::focus | st::tab_focus | st::active | st::hover, st::hover},
      {"focusin", 1, 0, false, 0, st::owns_focus},
      {"focusout", 0, 0, false, st::owns_focus, 0},
      {"handled focusin", 1 | html::event::handled, 0, false, 0, st::owns_focus},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    handle<flag_state_view> v(new flag_state_view());
    handle<html::document> doc = flag_shown_document(v.ptr());
    element_handle e = dom_test::build_element("input");
    doc->append_child(e, v.ptr());
    e->state = c.before;
    // Assigned without going through set_focus, so the element has gained no states before the
    // record reaches it.
    if (c.focused) v->focus_element = e.ptr();
    flag_focus_record record(e.ptr(), c.code, c.reason);
    // False in each row: the states are updated, but the record is not claimed.
    EXPECT_FALSE(e->handle_focus_event(v.ptr(), record));
    EXPECT_EQ(e->state, c.after);
  }
}

// A control that takes over "checked" and notes what it was offered.
class flag_taking_ctl : public html::ctl {
public:
  explicit flag_taking_ctl(std::string& log) : log_(log) {}
  // The first label is the element that carries the control and the second the element being
  // changed, which here is a descendant. Answering true takes the change over, and the caller must
  // then leave the bits alone.
  bool set_state(html::view*, element* e, element* origin, uint64_t& bits) override {
    log_ += dom_test::label(e) + "<-" + dom_test::label(origin) + " " + std::to_string(bits) + ";";
    return (bits & st::checked) != 0;
  }

private:
  std::string& log_;
};

TEST(ElementStateFlags, EntryPointsOfferChangesToControls) {
  handle<flag_state_view> v(new flag_state_view());
  handle<html::document> doc = flag_shown_document(v.ptr());
  element_handle group = dom_test::build_element("form(input#radio)");
  doc->append_child(group, v.ptr());
  element* radio = dom_test::by_id(group.ptr(), "radio");
  std::string offers;
  group->attach_behavior(v.ptr(), new flag_taking_ctl(offers));
  // An empty set of bits is refused and not offered to the control; the first entry in offers
  // comes from the next call.
  EXPECT_FALSE(radio->apply_state_bits(0, v.ptr(), {}));
  // Taken over by the group's control: the bit stays as it was.
  EXPECT_TRUE(radio->apply_state_bits(st::checked, v.ptr(), {}));
  EXPECT_FALSE(radio->has_state(st::checked));
  // The number is the offered bit in decimal: 64 for checked here, 32 for current further down.
  EXPECT_EQ(offers, "form<-input#radio 64;");
  // Not taken over: set as usual; bits without "current" or "checked" are not offered.
  EXPECT_TRUE(radio->apply_state_bits(st::current, v.ptr(), {}));
  EXPECT_TRUE(radio->has_state(st::current));
  EXPECT_TRUE(radio->apply_state_bits(st::visited, v.ptr(), {}));
  // The same two entries as before, plus none for visited, which was set without asking the
  // control.
  EXPECT_EQ(offers, "form<-input#radio 64;form<-input#radio 32;");
  // Focus goes through the view.
  EXPECT_TRUE(radio->apply_state_bits(st::focus, v.ptr(), {}));
  // The element was not given the bit directly: set_focus of the view ran, and it is what moved
  // focus_element and granted the state.
  EXPECT_EQ(v->focus_element.ptr(), radio);
  EXPECT_TRUE(radio->has_state(st::focus));
  EXPECT_TRUE(radio->remove_state_bits(st::visited, v.ptr()));
  EXPECT_FALSE(radio->has_state(st::visited));
}

TEST(ElementStateFlags, ListenerFlags) {
  struct {
    // The bit 0x8000 makes no difference: 0x8021 without it is 0x21 and sets the same flag. The
    // group does matter, since 0x21 in the mouse group sets none, and neither does the code -1,
    // although all of its bits are set.
    int group, code;
    uint8_t flags;
  } cases[] = {
      {html::event_group::behavior, 0x21, element::size_change_listener},
      {html::event_group::behavior, 0x8021, element::size_change_listener},
      {html::event_group::behavior, 0x11, element::visual_state_listener},
      {html::event_group::behavior, 0x8015, element::content_change_listener},
      {html::event_group::behavior, -1, 0},
      {html::event_group::mouse, 0x21, 0},
      {html::event_group::behavior, 2, 0},
  };
  for (const auto& c : cases) {
    element_handle e = dom_test::build_element("div");
    e->note_listener(c.group, c.code);
    EXPECT_EQ(e->listener_flags, c.flags) << c.group << " " << c.code;
  }
}

}  // namespace
