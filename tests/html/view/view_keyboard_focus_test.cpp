// Keyboard input and focus: key records to the focus element, characters below 32 dropped,
// access-key texts and labels, access keys by modifier, Escape and Enter buttons, Tab order
// with tab indexes and disabled elements, focus vetoes, redirection and delegation, and focus
// requests remembered while the window is disabled.
#include "html/dom/element.h"
#include "html/view/event_focus.h"
#include "html/view/key_names.h"
#include "input_fixture.h"
#include "support/strings.h"

namespace {

using input_test::input_page;

// Drives a small page through on_key, set_focus and enable, then compares the id of the focused
// element or the log of records its elements got. In that log "y:k0v y:k0^" is one key record
// passing y on its way down the tree and again on its way up. log.codes picks the record codes to
// keep, and take hands over the log and empties it, so a take after the setup keeps setup records
// out of the next comparison. Modifier states are bits: 1 is Ctrl, 2 is Shift, 4 is Alt.
TEST(KeyNames, AccessKeyTextsLabelsAndLookups) {
  // Alt is the plain form without a prefix, "^" marks Ctrl, "_" Shift and "!" no modifier, so
  // state 3 (1 + 2) gives "^_KeyS". Shift alone gives an empty text.
  struct row {
    int32_t code;
    uint32_t state;
    const char* text;
  } texts[] = {
      {83, 1, "^KeyS"}, {83, 0, "!KeyS"}, {83, 4, "KeyS"}, {83, 6, "_KeyS"}, {83, 3, "^_KeyS"},
      {83, 2, ""},      {348, 4, ""},     {12345, 4, ""},  {294, 0, "!F5"},
  };
  for (const row& r : texts) EXPECT_EQ(test_support::ascii(html::access_key_text(r.code, r.state)), r.text) << r.code << "/" << r.state;
  struct label_row {
    const char16_t* text;
    const char* label;
  } labels[] = {{u"^KeyS", "Ctrl+S"}, {u"!KeyS", "S"}, {u"Digit1", "Alt+1"}, {u"_F5", "Shift+F5"}, {u"^_KeyS", "Ctrl+_KeyS"}};
  // Just the first prefix becomes a word: "^_KeyS" turns into "Ctrl+" followed by the untranslated
  // rest "_KeyS".
  for (const label_row& r : labels) EXPECT_EQ(test_support::ascii(html::access_key_label(r.text)), r.label) << r.label;
  // The lookup ignores case, and 0 is the answer for a name it does not find.
  EXPECT_EQ(html::key_code_by_name(tool::chars("keya")), 65);
  EXPECT_EQ(html::key_code_by_name(tool::chars("Key A")), 0);
  // The size of the table is pinned, so adding or removing a key name means changing this number
  // too.
  EXPECT_EQ(html::key_names().length, 117u);
}

const char* key_markup =
    "<html><head><style>body { margin: 0 } div { display: block; height: 10px }</style></head><body>"
    "<div id=x tabindex=2></div><div id=y tabindex=0><div id=inner></div></div><div id=z tabindex=1></div>"
    "<div id=neg tabindex=-1></div><button id=off disabled>no</button><div id=w tabindex=0></div>"
    "<div id=save tabindex=0 accesskey='^KeyS'></div><div id=alt tabindex=0 accesskey='KeyF'></div>"
    "</body></html>";

TEST(ViewKeyboard, KeysGoToTheFocusElementAndCharactersBelow32Nowhere) {
  input_page p(key_markup);
  p.log.codes = {0, 1, 2};
  p.v()->set_focus(p.at(u"y"), 0, false);
  p.log.take();
  EXPECT_FALSE(p.v()->on_key(0, 65, 0, 'A'));
  EXPECT_EQ(p.log.take(), "y:k0v y:k0^");
  // The character code 1 is below 32 and reaches no element, while 'a' (97) below goes to y.
  p.v()->on_key(2, 1, 1, -1);
  EXPECT_EQ(p.log.take(), "") << "Ctrl+A's character 1";
  p.v()->on_key(2, u'a', 0, -1);
  EXPECT_EQ(p.log.take(), "y:k2v y:k2^");
  // Unknown key codes pass through unhandled.
  EXPECT_FALSE(p.v()->on_key(0, 999, 0, 0xE8));
}

TEST(ViewKeyboard, TabOrderTakesPositiveIndexesFirstAndWraps) {
  input_page p(key_markup);
  std::string order;
  for (int i = 0; i < 7; ++i) {
    // 258 is the Tab key.
    p.v()->on_key(0, 258, 0, 9);
    order += p.focused() + " ";
  }
  // Indexes 1 and 2 come first (z, x), then the zeros in document order. The six stops make the
  // seventh press wrap to z; inner has no tabindex, neg has -1 and off is disabled, so Tab passes
  // them by.
  EXPECT_EQ(order, "z x y w save alt z ");
  EXPECT_TRUE(p.at(u"z")->has_state(html::state::tab_focus));
  std::string back;
  for (int i = 0; i < 3; ++i) {
    // State 2 is Shift, which walks backwards: from z, the first stop, it wraps to alt.
    p.v()->on_key(0, 258, 2, 9);
    back += p.focused() + " ";
  }
  EXPECT_EQ(back, "alt save w ");
  EXPECT_FALSE(p.v()->on_key(0, 258, 1, 9)) << "Ctrl+Tab";
  EXPECT_EQ(p.focused(), "w");
}

TEST(ViewKeyboard, WrappingNavigationRequestsCarryTheWrapBit) {
  input_page p(key_markup);
  // alt is the last stop, so the next Tab has to wrap to z and its navigation request carries
  // 0x8000.
  p.v()->set_focus(p.at(u"alt"), 0, false);
  struct veto : html::ctl {
    veto() { subscriptions = 0x4; }
    bool on_focus(html::view*, html::element*, html::event& e) override {
      if (e.get_type() == html::event_focus::navigation_request) reason = uint32_t(e.get_reason());
      // False leaves the request unhandled, so the navigation still takes place.
      return false;
    }
    uint32_t reason = 0;
  };
  tool::handle<veto> w(new veto());
  p.v()->window_behaviors = w.ptr();
  p.v()->on_key(0, 258, 0, 9);
  EXPECT_EQ(w->reason, 0x8000u);
  EXPECT_EQ(p.focused(), "z");
  p.v()->window_behaviors.reset();
}

TEST(ViewKeyboard, AccessKeysMatchTheirModifiers) {
  struct row {
    const char* name;
    uint32_t code, state;
    const char* focused;
  } rows[] = {
      {"Ctrl+S", 83, 1, "save"}, {"Alt+F", 70, 4, "alt"}, {"F alone", 70, 0, "-"}, {"Shift+S", 83, 2, "-"},
  };
  for (const row& r : rows) {
    // A fresh page per row, or the focus set by one row would hide a failure in the next.
    input_page p(key_markup);
    p.v()->on_key(0, r.code, r.state, int(r.code));
    EXPECT_EQ(p.focused(), r.focused) << r.name;
  }
  // The character Windows sends after a handled Alt key counts as handled.
  input_page p(key_markup);
  EXPECT_TRUE(p.v()->on_key(0, 70, 4, 'F'));
  EXPECT_TRUE(p.v()->on_key(2, u'f', 4, -1));
}

TEST(ViewKeyboard, EscapeAndEnterPressTheCancelAndDefaultButtons) {
  input_page p("<html><body><div id=ok role=default-button tabindex=0></div><div id=no role=cancel-button tabindex=0>"
               "</div></body></html>");
  p.v()->on_key(0, 257, 0, 13);
  EXPECT_EQ(p.focused(), "ok");
  p.v()->on_key(0, 256, 0, 27);
  EXPECT_EQ(p.focused(), "no");
}

TEST(ViewFocus, RecordsVetoesRedirectionAndDelegation) {
  input_page p("<html><body><form class=form><div id=a tabindex=0></div><div id=b tabindex=0></div>"
               "<label id=l for='#b'>x</label></form><div id=c tabindex=0></div></body></html>");
  p.log.codes = {0, 1, 2, 3};
  p.v()->set_focus(p.at(u"a"), 0, false);
  p.log.take();
  p.v()->set_focus(p.at(u"c"), 0, false);
  // The old element hears 0 and the new one 1, then 3 goes to the old and 2 to the new.
  EXPECT_EQ(p.log.take(), "a:f0v a:f0^ c:f1v c:f1^ a:f3v a:f3^ c:f2v c:f2^");
  EXPECT_TRUE(p.at(u"c")->has_state(html::state::focus));
  EXPECT_FALSE(p.at(u"a")->has_state(html::state::focus));
  // Again: no records.
  p.v()->set_focus(p.at(u"c"), 0, true);
  EXPECT_EQ(p.log.take(), "");
  // The label gives its focus to the element its "for" names.
  p.v()->set_focus(p.at(u"l"), 0, false);
  EXPECT_EQ(p.focused(), "b");
  struct requests : html::ctl {
    requests() { subscriptions = 0x4; }
    bool on_focus(html::view*, html::element*, html::event& e) override {
      // Skipping the sinking pass makes the behavior answer once per request, on the way up.
      if (e.get_type() != html::event_focus::focus_request || e.is_sinking()) return false;
      if (mode == 1) e.code |= html::event_focus::default_prevented;
      // A changed target sends the focus to that element instead of the one asked for.
      if (mode == 2) e.target = redirect;
      return mode != 0;
    }
    int mode = 0;
    html::element_handle redirect;
  };
  tool::handle<requests> r(new requests());
  p.v()->window_behaviors = r.ptr();
  r->mode = 1;
  p.v()->set_focus(p.at(u"a"), 0, false);
  // b still has the focus from the label step, so a vetoed request leaves it where it was.
  EXPECT_EQ(p.focused(), "b") << "vetoed";
  r->mode = 2;
  r->redirect = p.at(u"c");
  p.v()->set_focus(p.at(u"a"), 0, false);
  EXPECT_EQ(p.focused(), "c") << "redirected";
  p.v()->window_behaviors.reset();
}

TEST(ViewFocus, ADisabledWindowRemembersTheRequest) {
  input_page p(key_markup);
  p.v()->enable(false);
  // The call reports failure, yet the view keeps w and focuses it once enable(true) is called.
  EXPECT_FALSE(p.v()->set_focus(p.at(u"w"), 0, false));
  EXPECT_EQ(p.focused(), "-");
  EXPECT_FALSE(p.v()->on_key(0, 258, 0, 9)) << "no keys while disabled";
  p.v()->enable(true);
  EXPECT_EQ(p.focused(), "w");
  // Activation returns to it after a deactivation.
  p.v()->set_initial_focus(false);
  EXPECT_EQ(p.focused(), "-");
  p.v()->set_initial_focus(true);
  EXPECT_EQ(p.focused(), "w");
}

TEST(ViewFocus, DisablingAFieldsetDisablesEveryControlInside) {
  input_page p("<html><body><fieldset id=fs><div><button id=btn>x</button></div></fieldset></body></html>");
  html::element* btn = p.at(u"btn");
  EXPECT_FALSE(btn->is_disabled());
  // The button carries no disabled attribute of its own; its state follows the fieldset two levels
  // up, both when the attribute is set and when it is removed.
  p.at(u"fs")->set_attribute(html::attribute::id_disabled, u"", p.v());
  EXPECT_TRUE(btn->is_disabled());
  p.at(u"fs")->remove_attribute(html::attribute::id_disabled, p.v());
  EXPECT_FALSE(btn->is_disabled());
}

}  // namespace
