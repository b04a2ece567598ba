// Accessibility of a form page (labels, edits, a password, a text area, a button, check box and radio, a
// select, a link, a list, a table, a disabled field, a live region, ARIA texts, an integer input, a
// progress bar, a slider, a scroll bar, a menu bar, a popup menu and a menu button), read from
// another thread as screen readers read it, each call that reaches an element carried out on the
// window's thread: the MSAA objects and the UI Automation providers
// answer by the role, state and control-type tables; identifiers, navigation, hit tests and
// focus; the patterns, which change nothing of disabled or read-only elements; and the events
// behavior events and focus changes raise once clients asked, each code by its table row. The
// form's controls are the ones the master sheet attaches.
#include <atomic>
#include <functional>
#include <map>
#include <string>
#include <thread>

#include <oleacc.h>
#include <uiautomation.h>

#include "api/engine_options.h"
#include "html/behaviors/ctl.h"
#include "html/behaviors/ctl_factory.h"
#include "html/view/event_behavior.h"
#include "platform/windows/accessible.h"
#include "platform/windows/uia_providers.h"
#include "winapi/test_text.h"
#include "accessibility_form.h"
#include "window_fixture.h"

namespace mswin::testing {
namespace {

class Accessibility : public WindowFixture {
protected:
  void SetUp() override {
    WindowFixture::SetUp();
    w = make_frame(400, 500);
    ASSERT_TRUE(w->load_url(a11y_form_page));
    pump();
    for (const char16_t* id : {u"ok", u"agree"}) {
      counters.push_back(new click_counter());
      by_id(id)->attach_behavior(w.ptr(), counters.back().ptr());
    }
    winapi_testing::clear_win_events();
    winapi_testing::clear_uia_events();
  }
  void TearDown() override {
    engine_api::store_engine_option(engine_api::option::automation_root, 0);
    winapi_testing::set_uia_clients_listening(false);
    w.reset();
    WindowFixture::TearDown();
  }
  html::element* by_id(const char16_t* id) { return w->get_document()->find_by_id(tool::wchars(id)); }
  LONG uid(const char16_t* id) { return by_id(id)->uid(); }
  int clicks(const char16_t* id) { return counters[id == std::u16string_view(u"ok") ? 0 : 1]->clicks; }
  tool::value value(const char16_t* id) {
    tool::value out;
    w->get_element_value(by_id(id), out);
    return out;
  }
  // Runs the client on a thread of its own while this one answers the window's messages.
  void as_client(const std::function<void()>& client) {
    std::atomic<bool> done{false};
    std::thread reader([&] {
      client();
      done = true;
    });
    while (!done) {
      pump();
      std::this_thread::yield();
    }
    reader.join();
  }
  tool::handle<d2d::frame_window> w;
  std::vector<tool::handle<click_counter>> counters;
};

VARIANT a11y_id(LONG n) {
  VARIANT v;
  v.vt = VT_I4;
  v.lVal = n;
  return v;
}

// The text a query answers: "-" for S_FALSE, "error" for a failure.
std::string a11y_text(const std::function<HRESULT(BSTR*)>& query) {
  BSTR s = nullptr;
  HRESULT hr = query(&s);
  std::string out = hr == S_OK && s ? winapi_test::narrow(std::u16string_view(s, SysStringLen(s))) : hr == S_FALSE ? "-" : "error";
  SysFreeString(s);
  return out;
}

TEST_F(Accessibility, MsaaObjectsAnswerByTheTables) {
  struct row {
    const char16_t* id;
    LONG role;
    const char* name;
    const char* value;
    LONG states;  // must be set
  } rows[] = {
      {u"name", ROLE_SYSTEM_TEXT, "Your name", "initial", STATE_SYSTEM_FOCUSABLE},
      {u"pw", ROLE_SYSTEM_TEXT, "-", "********", STATE_SYSTEM_FOCUSABLE},
      {u"notes", ROLE_SYSTEM_TEXT, "-", "Notes", STATE_SYSTEM_FOCUSABLE},
      {u"ok", ROLE_SYSTEM_PUSHBUTTON, "OK", "-", STATE_SYSTEM_FOCUSABLE},
      {u"agree", ROLE_SYSTEM_CHECKBUTTON, "-", "-", STATE_SYSTEM_FOCUSABLE},
      {u"one", ROLE_SYSTEM_RADIOBUTTON, "-", "-", STATE_SYSTEM_FOCUSABLE},
      // The link control names the link by its text, answers its address as its value and takes
      // the focus.
      {u"link", ROLE_SYSTEM_LINK, "Other page", "data:other.htm", STATE_SYSTEM_FOCUSABLE},
      {u"list", ROLE_SYSTEM_LIST, "-", "-", 0},
      {u"item", ROLE_SYSTEM_LISTITEM, "Item", "-", 0},
      {u"first", ROLE_SYSTEM_LISTITEM, "First", "-", 0},
      {u"grid", ROLE_SYSTEM_PANE, "-", "-", 0},
      {u"row", ROLE_SYSTEM_ROW, "-", "-", 0},
      {u"cell", ROLE_SYSTEM_CELL, "Cell", "-", 0},
      {u"off", ROLE_SYSTEM_TEXT, "-", "initial", STATE_SYSTEM_UNAVAILABLE},
      {u"news", ROLE_SYSTEM_STATICTEXT, "News", "-", STATE_SYSTEM_ALERT_MEDIUM},
      {u"aria", ROLE_SYSTEM_DIALOG, "Labelled", "-", 0},
      // The controls of types 3, 14, 15, 18, 28, 29 and 30: their values are their value texts;
      // the menu bar's items and the menu's are named by their text, and the menu button by its
      // face, not by the menu it holds.
      {u"port", ROLE_SYSTEM_TEXT, "-", "8080", STATE_SYSTEM_FOCUSABLE},
      {u"done", ROLE_SYSTEM_PROGRESSBAR, "-", "30.0", 0},
      {u"volume", ROLE_SYSTEM_SLIDER, "-", "40", 0},
      {u"track", ROLE_SYSTEM_SCROLLBAR, "-", "0", 0},
      {u"menubar", ROLE_SYSTEM_MENUBAR, "-", "-", 0},
      {u"fileitem", ROLE_SYSTEM_MENUITEM, "File", "-", 0},
      {u"popupmenu", ROLE_SYSTEM_MENUPOPUP, "-", "-", 0},
      {u"openitem", ROLE_SYSTEM_MENUITEM, "Open", "-", 0},
      {u"more", ROLE_SYSTEM_BUTTONDROPDOWN, "More", "false", STATE_SYSTEM_FOCUSABLE},
      // The dropdowns (type 10) answer by their caption and tell that their list is closed.
      {u"country", ROLE_SYSTEM_COMBOBOX, "-", "Belgium", STATE_SYSTEM_FOCUSABLE | STATE_SYSTEM_COLLAPSED | STATE_SYSTEM_HASPOPUP},
      {u"langs", ROLE_SYSTEM_COMBOBOX, "-", "English", STATE_SYSTEM_FOCUSABLE | STATE_SYSTEM_COLLAPSED | STATE_SYSTEM_HASPOPUP},
      // The multiple list (type 9) and the tree (41) are lists of their options; the
      // accordion (19) and the terminal (40) group what they hold.
      {u"several", ROLE_SYSTEM_LIST, "-", "-", 0},
      {u"opt_a", ROLE_SYSTEM_LISTITEM, "Alpha", "-", 0},
      {u"files", ROLE_SYSTEM_LIST, "-", "-", 0},
      {u"docs", ROLE_SYSTEM_LISTITEM, "docs", "-", 0},
      {u"accordion", ROLE_SYSTEM_GROUPING, "-", "-", 0},
      {u"term", ROLE_SYSTEM_GROUPING, "-", "-", 0},
  };
  // The check box and the radio, both unchecked, have no value text.
  as_client([&] {
    IAccessible* root = nullptr;
    ASSERT_EQ(AccessibleObjectFromWindow(w->get_hwnd(), DWORD(OBJID_CLIENT), IID_IAccessible, reinterpret_cast<void**>(&root)), S_OK);
    ASSERT_TRUE(root);
    for (const row& r : rows) {
      SCOPED_TRACE(winapi_test::narrow(r.id));
      VARIANT id = a11y_id(uid(r.id)), role, state;
      ASSERT_EQ(root->get_accRole(id, &role), S_OK);
      EXPECT_EQ(role.lVal, r.role);
      EXPECT_EQ(a11y_text([&](BSTR* t) { return root->get_accName(id, t); }), r.name);
      EXPECT_EQ(a11y_text([&](BSTR* t) { return root->get_accValue(id, t); }), r.value);
      ASSERT_EQ(root->get_accState(id, &state), S_OK);
      EXPECT_EQ(state.lVal & r.states, r.states);
    }
    EXPECT_EQ(a11y_text([&](BSTR* t) { return root->get_accDescription(a11y_id(uid(u"aria")), t); }), "Help text");
    EXPECT_EQ(a11y_text([&](BSTR* t) { return root->get_accKeyboardShortcut(a11y_id(uid(u"ok")), t); }), "Ctrl+KeyS");
    EXPECT_EQ(a11y_text([&](BSTR* t) { return root->get_accName(a11y_id(CHILDID_SELF), t); }), "Form") << "the document's title";
    IDispatch* none = nullptr;
    EXPECT_EQ(root->get_accChild(a11y_id(-5), &none), E_INVALIDARG);
    VARIANT wrong;
    wrong.vt = VT_BSTR;
    wrong.bstrVal = nullptr;
    BSTR text = nullptr;
    EXPECT_EQ(root->get_accName(wrong, &text), E_INVALIDARG);
    IDispatch* up = nullptr;
    ASSERT_EQ(root->get_accParent(&up), S_OK) << "the desktop's client object";
    IAccessible* desktop = nullptr;
    up->QueryInterface(IID_IAccessible, reinterpret_cast<void**>(&desktop));
    EXPECT_EQ(a11y_text([&](BSTR* t) { return desktop->get_accName(a11y_id(CHILDID_SELF), t); }), "Desktop");
    desktop->Release();
    up->Release();
    root->Release();
  });
}

TEST_F(Accessibility, ChildrenNavigationHitTestsAndFocus) {
  w->set_focus(by_id(u"ok"), 0, false);
  pump();
  as_client([&] {
    IAccessible* root = nullptr;
    AccessibleObjectFromWindow(w->get_hwnd(), DWORD(OBJID_CLIENT), IID_IAccessible, reinterpret_cast<void**>(&root));
    ASSERT_TRUE(root);
    // The button: no children whatever its content; its text child seen from the cell.
    IDispatch* d = nullptr;
    ASSERT_EQ(root->get_accChild(a11y_id(uid(u"ok")), &d), S_OK);
    IAccessible* ok = nullptr;
    d->QueryInterface(IID_IAccessible, reinterpret_cast<void**>(&ok));
    d->Release();
    LONG count = -1;
    EXPECT_EQ(ok->get_accChildCount(&count), S_OK);
    EXPECT_EQ(count, 0);
    // A text node: static text named by its trimmed text.
    IAccessible* text = new html::accessible_text_node(by_id(u"cell")->get_first_child());
    VARIANT role;
    text->get_accRole(a11y_id(CHILDID_SELF), &role);
    EXPECT_EQ(role.lVal, ROLE_SYSTEM_STATICTEXT);
    EXPECT_EQ(a11y_text([&](BSTR* t) { return text->get_accName(a11y_id(CHILDID_SELF), t); }), "Cell");
    text->Release();
    // Next from the check box is the radio button.
    ASSERT_EQ(root->get_accChild(a11y_id(uid(u"agree")), &d), S_OK);
    IAccessible* agree = nullptr;
    d->QueryInterface(IID_IAccessible, reinterpret_cast<void**>(&agree));
    d->Release();
    VARIANT next;
    ASSERT_EQ(agree->accNavigate(NAVDIR_NEXT, a11y_id(CHILDID_SELF), &next), S_OK);
    ASSERT_EQ(next.vt, VT_DISPATCH);
    IAccessible* one = nullptr;
    next.pdispVal->QueryInterface(IID_IAccessible, reinterpret_cast<void**>(&one));
    VariantClear(&next);
    one->get_accRole(a11y_id(CHILDID_SELF), &role);
    EXPECT_EQ(role.lVal, ROLE_SYSTEM_RADIOBUTTON);
    one->Release();
    // A point in the middle of the check box hits it.
    LONG x = 0, y = 0, width = 0, height = 0;
    ASSERT_EQ(agree->accLocation(&x, &y, &width, &height, a11y_id(CHILDID_SELF)), S_OK);
    EXPECT_GT(width, 0);
    VARIANT hit;
    ASSERT_EQ(root->accHitTest(x + width / 2, y + height / 2, &hit), S_OK);
    ASSERT_EQ(hit.vt, VT_DISPATCH);
    IAccessible* found = nullptr;
    hit.pdispVal->QueryInterface(IID_IAccessible, reinterpret_cast<void**>(&found));
    VariantClear(&hit);
    found->get_accRole(a11y_id(CHILDID_SELF), &role);
    EXPECT_EQ(role.lVal, ROLE_SYSTEM_CHECKBUTTON);
    found->Release();
    agree->Release();
    // The focus: the button, from the root; the button itself answers with itself.
    VARIANT focus;
    ASSERT_EQ(root->get_accFocus(&focus), S_OK);
    EXPECT_EQ(focus.vt, VT_DISPATCH);
    VariantClear(&focus);
    ASSERT_EQ(ok->get_accFocus(&focus), S_OK);
    EXPECT_EQ(focus.vt, VT_I4);
    EXPECT_EQ(focus.lVal, CHILDID_SELF);
    ok->Release();
    root->Release();
  });
}

TEST_F(Accessibility, AutomationProvidersAndPatterns) {
  EXPECT_EQ(winapi_testing::uia_root_provider(w->get_hwnd()), nullptr) << "off until option 17";
  tool::handle<thread_recorder> recorders[] = {new thread_recorder(), new thread_recorder()};
  ASSERT_TRUE(by_id(u"name")->attach_behavior_by_name(w.ptr(), recorders[0]));
  ASSERT_TRUE(by_id(u"ok")->attach_behavior_by_name(w.ptr(), recorders[1]));
  engine_api::store_engine_option(engine_api::option::automation_root, 1);
  std::map<std::string, IRawElementProviderFragment*> providers;
  as_client([&] {
    IRawElementProviderSimple* root = winapi_testing::uia_root_provider(w->get_hwnd());
    ASSERT_TRUE(root);
    IRawElementProviderFragment* fragment = nullptr;
    root->QueryInterface(IID_IRawElementProviderFragment, reinterpret_cast<void**>(&fragment));
    IRawElementProviderFragment* document = nullptr;
    ASSERT_EQ(fragment->Navigate(NavigateDirection_FirstChild, &document), S_OK);
    fragment->Release();
    root->Release();
    // Every element with an id, by a walk over first children and next siblings.
    std::function<void(IRawElementProviderFragment*)> walk = [&](IRawElementProviderFragment* at) {
      IRawElementProviderSimple* simple = nullptr;
      at->QueryInterface(IID_IRawElementProviderSimple, reinterpret_cast<void**>(&simple));
      VARIANT id;
      simple->GetPropertyValue(UIA_AutomationIdPropertyId, &id);
      simple->Release();
      // Navigation steps out of anonymous text blocks to the next element of the document, so
      // an element may be reached twice: its first visit stands.
      bool seen = false;
      if (id.vt == VT_BSTR) {
        std::string key = winapi_test::narrow(std::u16string_view(id.bstrVal, SysStringLen(id.bstrVal)));
        seen = providers.count(key) != 0;
        if (!seen) {
          at->AddRef();
          providers[key] = at;
        }
      }
      VariantClear(&id);
      if (seen) return;
      IRawElementProviderFragment* child = nullptr;
      if (at->Navigate(NavigateDirection_FirstChild, &child) != S_OK) return;
      while (child) {
        walk(child);
        IRawElementProviderFragment* next = nullptr;
        child->Navigate(NavigateDirection_NextSibling, &next);
        child->Release();
        child = next;
      }
    };
    walk(document);
    document->Release();
  });
  struct row {
    const char* id;
    int type;
    bool value_pattern, toggle, invoke;
  } rows[] = {
      {"name", UIA_EditControlTypeId, true, false, false},    {"pw", UIA_EditControlTypeId, true, false, false},
      {"notes", UIA_EditControlTypeId, true, false, false},   {"pick", UIA_ListControlTypeId, false, false, false},
      {"first", UIA_ListItemControlTypeId, false, false, false},
      {"ok", UIA_ButtonControlTypeId, false, false, true},     {"agree", UIA_CheckBoxControlTypeId, true, true, true},
      {"one", UIA_RadioButtonControlTypeId, true, false, true}, {"link", UIA_HyperlinkControlTypeId, false, false, true},
      {"list", UIA_ListControlTypeId, false, false, false},    {"item", UIA_ListItemControlTypeId, false, false, false},
      {"grid", UIA_PaneControlTypeId, false, false, false},    {"row", UIA_GroupControlTypeId, false, false, false},
      {"aria", UIA_WindowControlTypeId, false, false, false},
      {"port", UIA_EditControlTypeId, true, false, false},     {"done", UIA_ProgressBarControlTypeId, false, false, false},
      {"volume", UIA_SliderControlTypeId, true, false, false},  {"track", UIA_ScrollBarControlTypeId, false, false, false},
      {"menubar", UIA_MenuBarControlTypeId, false, false, false}, {"fileitem", UIA_MenuItemControlTypeId, false, false, false},
      {"popupmenu", UIA_MenuControlTypeId, false, false, false}, {"openitem", UIA_MenuItemControlTypeId, false, false, false},
      {"more", UIA_MenuItemControlTypeId, false, false, true},
  };
  as_client([&] {
    for (const row& r : rows) {
      SCOPED_TRACE(r.id);
      ASSERT_TRUE(providers.count(r.id));
      IRawElementProviderSimple* p = nullptr;
      providers[r.id]->QueryInterface(IID_IRawElementProviderSimple, reinterpret_cast<void**>(&p));
      VARIANT v;
      p->GetPropertyValue(UIA_ControlTypePropertyId, &v);
      EXPECT_EQ(v.lVal, r.type);
      IUnknown* pattern = nullptr;
      p->GetPatternProvider(UIA_ValuePatternId, &pattern);
      EXPECT_EQ(pattern != nullptr, r.value_pattern);
      if (pattern) pattern->Release();
      p->GetPatternProvider(UIA_TogglePatternId, &pattern);
      EXPECT_EQ(pattern != nullptr, r.toggle);
      if (pattern) pattern->Release();
      p->GetPatternProvider(UIA_InvokePatternId, &pattern);
      EXPECT_EQ(pattern != nullptr, r.invoke);
      if (pattern) pattern->Release();
      p->Release();
    }
    auto pattern_of = [&](const char* id, PATTERNID pattern, const IID& face) {
      IRawElementProviderSimple* p = nullptr;
      providers[id]->QueryInterface(IID_IRawElementProviderSimple, reinterpret_cast<void**>(&p));
      IUnknown* u = nullptr;
      p->GetPatternProvider(pattern, &u);
      p->Release();
      void* out = nullptr;
      if (u) u->QueryInterface(face, &out);
      if (u) u->Release();
      return out;
    };
    // Values: set on an edit; a password changes nothing; disabled and read-only ones refuse.
    auto* edit = static_cast<IValueProvider*>(pattern_of("name", UIA_ValuePatternId, IID_IValueProvider));
    EXPECT_EQ(edit->SetValue(u"Ada"), S_OK);
    EXPECT_EQ(a11y_text([&](BSTR* t) { return edit->get_Value(t); }), "Ada");
    edit->Release();
    auto* pw = static_cast<IValueProvider*>(pattern_of("pw", UIA_ValuePatternId, IID_IValueProvider));
    EXPECT_EQ(pw->SetValue(u"secret"), S_OK);
    EXPECT_EQ(a11y_text([&](BSTR* t) { return pw->get_Value(t); }), "********");
    pw->Release();
    for (const char* id : {"off", "ro"}) {
      auto* refusing = static_cast<IValueProvider*>(pattern_of(id, UIA_ValuePatternId, IID_IValueProvider));
      EXPECT_EQ(refusing->SetValue(u"changed"), UIA_E_ELEMENTNOTENABLED) << id;
      EXPECT_EQ(a11y_text([&](BSTR* t) { return refusing->get_Value(t); }), "initial") << id;
      refusing->Release();
    }
    auto* legacy = static_cast<ILegacyIAccessibleProvider*>(pattern_of("pw", UIA_LegacyIAccessiblePatternId, IID_ILegacyIAccessibleProvider));
    EXPECT_EQ(a11y_text([&](BSTR* t) { return legacy->get_Value(t); }), "********");
    legacy->Release();
    // Toggle: the three-state check box starts off and turns on.
    auto* toggle = static_cast<IToggleProvider*>(pattern_of("agree", UIA_TogglePatternId, IID_IToggleProvider));
    ToggleState state = ToggleState_Indeterminate;
    EXPECT_EQ(toggle->get_ToggleState(&state), S_OK);
    EXPECT_EQ(state, ToggleState_Off);
    EXPECT_EQ(toggle->Toggle(), S_OK);
    EXPECT_EQ(toggle->get_ToggleState(&state), S_OK);
    EXPECT_EQ(state, ToggleState_On);
    toggle->Release();
    auto* click = static_cast<IInvokeProvider*>(pattern_of("ok", UIA_InvokePatternId, IID_IInvokeProvider));
    EXPECT_EQ(click->Invoke(), S_OK);
    click->Release();
  });
  pump();
  EXPECT_EQ(value(u"agree").type(), tool::value::t_bool);
  EXPECT_TRUE(value(u"agree").get_bool(false));
  EXPECT_EQ(clicks(u"ok"), 1);
  // The client's value write and read and its click reached the controls on the window's thread.
  for (auto& r : recorders) {
    EXPECT_GE(r->calls, 1);
    EXPECT_EQ(r->off_thread, 0);
  }
  // Mixed reads as indeterminate, and toggles off.
  w->set_element_value(by_id(u"agree"), tool::value::make_null());
  auto toggle_of = [&](const char* id) {
    IRawElementProviderSimple* p = nullptr;
    providers[id]->QueryInterface(IID_IRawElementProviderSimple, reinterpret_cast<void**>(&p));
    IUnknown* u = nullptr;
    p->GetPatternProvider(UIA_TogglePatternId, &u);
    p->Release();
    IToggleProvider* toggle = nullptr;
    u->QueryInterface(IID_IToggleProvider, reinterpret_cast<void**>(&toggle));
    u->Release();
    return toggle;
  };
  as_client([&] {
    IToggleProvider* toggle = toggle_of("agree");
    ToggleState state = ToggleState_Off;
    EXPECT_EQ(toggle->get_ToggleState(&state), S_OK);
    EXPECT_EQ(state, ToggleState_Indeterminate);
    EXPECT_EQ(toggle->Toggle(), S_OK);
    EXPECT_EQ(toggle->get_ToggleState(&state), S_OK);
    EXPECT_EQ(state, ToggleState_Off);
    toggle->Release();
  });
  EXPECT_FALSE(value(u"agree").get_bool(true));
  // A disabled check box neither toggles nor clicks.
  by_id(u"agree")->set_state(w.ptr(), html::state::disabled);
  as_client([&] {
    IToggleProvider* toggle = toggle_of("agree");
    EXPECT_EQ(toggle->Toggle(), UIA_E_ELEMENTNOTENABLED);
    toggle->Release();
    IRawElementProviderSimple* p = nullptr;
    providers["agree"]->QueryInterface(IID_IRawElementProviderSimple, reinterpret_cast<void**>(&p));
    IUnknown* u = nullptr;
    p->GetPatternProvider(UIA_InvokePatternId, &u);
    IInvokeProvider* click = nullptr;
    u->QueryInterface(IID_IInvokeProvider, reinterpret_cast<void**>(&click));
    u->Release();
    EXPECT_EQ(click->Invoke(), UIA_E_ELEMENTNOTENABLED);
    click->Release();
    p->Release();
    for (auto& [id, provider] : providers) provider->Release();
  });
  EXPECT_FALSE(value(u"agree").get_bool(true));
  EXPECT_EQ(clicks(u"agree"), 0);
}

TEST_F(Accessibility, EventsOnceClientsAsked) {
  html::element* name = by_id(u"name");
  auto change = [&] {
    tool::handle<html::event_behavior> e(new html::event_behavior(name, html::event_behavior::type_change));
    w->send_event(*e);
  };
  change();
  EXPECT_TRUE(winapi_testing::win_events().empty()) << "no client asked yet";
  as_client([&] {
    IAccessible* root = nullptr;
    AccessibleObjectFromWindow(w->get_hwnd(), DWORD(OBJID_CLIENT), IID_IAccessible, reinterpret_cast<void**>(&root));
    ASSERT_TRUE(root);
    root->Release();
  });
  change();
  w->set_focus(by_id(u"ok"), 0, false);
  winapi_testing::set_uia_clients_listening(true);
  change();
  std::vector<winapi_testing::win_event_record> events = winapi_testing::win_events();
  ASSERT_GE(events.size(), 2u);
  EXPECT_EQ(events[0].event, DWORD(EVENT_OBJECT_VALUECHANGE));
  EXPECT_EQ(events[0].child_id, name->uid());
  EXPECT_EQ(events[0].object_id, OBJID_CLIENT);
  bool focus = false;
  for (const auto& e : events) focus |= e.event == EVENT_OBJECT_FOCUS && e.child_id == by_id(u"ok")->uid();
  EXPECT_TRUE(focus);
  std::vector<winapi_testing::uia_event_record> raised = winapi_testing::uia_events();
  ASSERT_EQ(raised.size(), 1u);
  EXPECT_EQ(raised[0].id, UIA_Text_TextChangedEventId);
}

TEST_F(Accessibility, EachBehaviorEventByTheTable) {
  engine_api::store_engine_option(engine_api::option::automation_root, 1);
  as_client([&] {
    IAccessible* root = nullptr;
    AccessibleObjectFromWindow(w->get_hwnd(), DWORD(OBJID_CLIENT), IID_IAccessible, reinterpret_cast<void**>(&root));
    ASSERT_TRUE(root);
    root->Release();
    IRawElementProviderSimple* uia = winapi_testing::uia_root_provider(w->get_hwnd());
    ASSERT_TRUE(uia);
    uia->Release();
  });
  winapi_testing::set_uia_clients_listening(true);
  struct row {
    int code;
    const char16_t* target;
    DWORD msaa;  // 0: none
    int automation;  // 0: none
  } rows[] = {
      {0x2, u"name", EVENT_OBJECT_VALUECHANGE, UIA_Text_TextChangedEventId},
      {0x10002, u"name", EVENT_OBJECT_VALUECHANGE, UIA_Text_TextChangedEventId},
      {0x5, u"agree", EVENT_OBJECT_STATECHANGE, UIA_SelectionInvalidatedEventId},
      {0x8, u"menu", EVENT_SYSTEM_MENUPOPUPSTART, UIA_MenuOpenedEventId},
      {0x8, u"pick", EVENT_OBJECT_SHOW, UIA_MenuOpenedEventId},
      {0x9, u"menu", EVENT_SYSTEM_MENUPOPUPEND, UIA_MenuClosedEventId},
      {0x9, u"pick", EVENT_OBJECT_HIDE, UIA_MenuClosedEventId},
      {0xA, u"ok", EVENT_OBJECT_FOCUS, 0},
      {0x1D, u"item", EVENT_OBJECT_FOCUS, 0},
      {0x15, u"list", 0, UIA_StructureChangedEventId},
      {0x1C, u"news", EVENT_OBJECT_LIVEREGIONCHANGED, UIA_LiveRegionChangedEventId},
      {0x1C, u"help", 0, UIA_LiveRegionChangedEventId},
      {0x90, u"pick", EVENT_OBJECT_STATECHANGE, UIA_LayoutInvalidatedEventId},
      {0x91, u"pick", EVENT_OBJECT_STATECHANGE, UIA_LayoutInvalidatedEventId},
      {0x98, u"help", 0, UIA_AsyncContentLoadedEventId},
      {0x3, u"ok", 0, 0},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(std::to_string(r.code) + " on " + winapi_test::narrow(r.target));
    winapi_testing::clear_win_events();
    winapi_testing::clear_uia_events();
    tool::handle<html::event_behavior> e(new html::event_behavior(by_id(r.target), r.code));
    w->send_event(*e);
    std::vector<winapi_testing::win_event_record> told = winapi_testing::win_events();
    ASSERT_EQ(told.size(), r.msaa ? 1u : 0u);
    if (r.msaa) {
      EXPECT_EQ(told[0].event, r.msaa);
      EXPECT_EQ(told[0].child_id, by_id(r.target)->uid());
    }
    std::vector<winapi_testing::uia_event_record> raised = winapi_testing::uia_events();
    ASSERT_EQ(raised.size(), r.automation ? 1u : 0u);
    if (r.automation) {
      EXPECT_EQ(raised[0].id, r.automation);
    }
  }
  // Without clients listening, UI Automation hears nothing.
  winapi_testing::set_uia_clients_listening(false);
  winapi_testing::clear_uia_events();
  tool::handle<html::event_behavior> e(new html::event_behavior(by_id(u"name"), 0x2));
  w->send_event(*e);
  EXPECT_TRUE(winapi_testing::uia_events().empty());
}

}  // namespace
}  // namespace mswin::testing
