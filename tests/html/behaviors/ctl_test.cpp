// The control base class: its neutral answers, the base bodies that lean on the element or on
// other operations (value text, method calls by name, the "value" attribute, state changes) and
// its asset part.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "html/behaviors/ctl.h"
#include "html/dom/dom_fixture.h"
#include "html/dom/element.h"
#include "html/markup/attribute_names.h"
#include "html/markup/tags.h"

namespace {

using html::ctl;
using html::element;

// Overrides nothing, so a call on it runs ctl's own bodies. The tests that need no record of calls
// use it.
class plain_ctl : public ctl {};

// Notes what the base bodies hand on.
class noting_ctl : public ctl {
public:
  // Writes the stored value to out even when it answers false, so only the return says whether
  // there is a value. Setting answers_value lets a test keep "has an answer" apart from "the
  // answer is undefined".
  bool get_value(html::view*, element*, tool::value& out) override {
    out = value;
    return answers_value;
  }
  // Accepts any value and keeps only the last one. Until the first call taken stays undefined,
  // which is how a test sees that nothing was set.
  bool set_value(html::view*, element*, const tool::value& v) override {
    taken = v;
    return true;
  }
  // Logs the name and argument count before deciding, so a refused call leaves its trace too.
  // "known" with one argument logs "byname:known/1 ", gives 7 and answers true; any other name
  // answers false, which sends call_method on to on_method_call.
  bool call_method_by_name(html::view*, element*, tool::chars name, const tool::value*, size_t argc,
                           tool::value& out) override {
    log += "byname:" + std::string(name.start, name.length) + "/" + std::to_string(argc) + " ";
    if (name == tool::chars("known")) out = tool::value::make_int(7);
    return name == tool::chars("known");
  }
  // Logs the numeric kind and claims the call, so call_method succeeds even for a name that
  // call_method_by_name refused.
  bool on_method_call(html::view*, element*, html::method_params& call) override {
    log += "call:" + std::to_string(call.call_kind) + " ";
    return true;
  }

  tool::value value;
  bool answers_value = false;
  tool::value taken;
  // Entries are appended in call order, each ending in a space, so one string comparison checks
  // both which hooks ran and their order.
  std::string log;
};

TEST(ControlBase, NeutralAnswers) {
  tool::handle<ctl> c(new plain_ctl());
  tool::handle<element> e(new element(html::tag::id_div));
  tool::value v;
  tool::ustring text;
  gool::rect r;
  // -33 as an unsigned 32-bit number is 0xFFFFFFDF: every bit set except 0x20.
  EXPECT_EQ(c->subscriptions, uint32_t(-33)) << "every group but size";
  EXPECT_EQ(c->get_type(), 1);
  EXPECT_TRUE(c->is_atomic(e.ptr()));
  EXPECT_FALSE(c->is_permanent() || c->is_secondary());
  EXPECT_TRUE(c->attach(nullptr, e.ptr()));
  EXPECT_FALSE(c->supply_script_object(nullptr, nullptr));
  EXPECT_FALSE(c->get_value_text(nullptr, e.ptr(), text)) << "no value, no text";
  EXPECT_FALSE(c->get_value(nullptr, e.ptr(), v) || c->set_value(nullptr, e.ptr(), v));
  EXPECT_FALSE(c->get_text(nullptr, e.ptr(), text) || c->set_text(nullptr, e.ptr(), tool::wchars()));
  EXPECT_FALSE(c->get_caret_rect(nullptr, e.ptr(), r) || c->get_selection_rect(nullptr, e.ptr(), r));
  EXPECT_FALSE(c->is_focusable(e.ptr()) || c->editor_hook());
  EXPECT_FALSE(c->draw_extra(nullptr, nullptr, e.ptr(), {}));
  EXPECT_EQ(c->is_empty(e.ptr()), -1);
  EXPECT_EQ(c->get_owner_element(e.ptr()), e.ptr());
  EXPECT_EQ(c->get_target_element(e.ptr()), nullptr);
  EXPECT_EQ(c->get_list_element(), nullptr);
  EXPECT_EQ(c->get_selection_ctx(), nullptr);
  EXPECT_EQ(c->get_text_input_kind(), 0);
  EXPECT_TRUE(c->get_text_before_caret().is_empty() && c->get_selected_text().is_empty());
  EXPECT_FALSE(c->set_selection_range(0, 1) || c->finish_composition() || c->delete_around_caret(1, 1));
  EXPECT_TRUE(c->is_editable(e.ptr()));
  // From here the expected answers are read from the element itself, so the checks hold the
  // control to the element's state and not to a fixed result.
  e->set_attribute(html::attribute::id_readonly, tool::ustring(u""), nullptr);
  EXPECT_EQ(c->is_readonly(e.ptr()), e->is_readonly());
  EXPECT_EQ(c->is_editable(e.ptr()), !e->is_readonly() && !e->is_disabled());
}

TEST(ControlBase, ValueTextIsTheTextOfTheValue) {
  tool::handle<noting_ctl> c(new noting_ctl());
  tool::ustring text;
  // With get_value answering true, the refusal below can come only from the value being undefined.
  c->answers_value = true;
  EXPECT_FALSE(c->get_value_text(nullptr, nullptr, text)) << "an undefined value gives no text";
  c->value = tool::value::make_float(2.5);
  ASSERT_TRUE(c->get_value_text(nullptr, nullptr, text));
  EXPECT_EQ(text, tool::ustring(u"2.5"));
}

// A call by name goes to call_method_by_name first and reaches on_method_call only when that
// leaves it; other kinds go straight on.
TEST(ControlBase, MethodCallsByNameThenByCode) {
  // The second row logs both hooks, by name first and then with the by_name code 255. The third
  // carries the name "known" as well, but its kind is click, so the name is never looked at.
  struct {
    int kind;
    const char* name;
    const char* log;
  } cases[] = {
      {html::method_params::by_name, "known", "byname:known/1 "},
      {html::method_params::by_name, "other", "byname:other/1 call:255 "},
      {html::method_params::click, "known", "call:0 "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.kind) + " " + c.name);
    // A new control for each row keeps the log free of the calls before it.
    tool::handle<noting_ctl> b(new noting_ctl());
    tool::value argument = tool::value::make_int(1);
    html::method_params call;
    call.call_kind = c.kind;
    call.name = tool::string(c.name);
    call.arguments = tool::slice<tool::value>(&argument, 1);
    EXPECT_TRUE(b->call_method(nullptr, nullptr, call));
    EXPECT_EQ(b->log, c.log);
  }
}

TEST(ControlBase, TheValueAttributeReachesSetValue) {
  tool::handle<element> e(new element(html::tag::id_input));
  tool::handle<noting_ctl> c(new noting_ctl());
  e->attributes.set(html::attribute::id_value, tool::ustring(u"abc"));
  e->attributes.set(html::attribute::id_id, tool::ustring(u"x"));
  // The control is not attached to the element, so the test reports each change by hand. The id
  // goes first, while taken is still undefined; after the value it could no longer show that
  // nothing was set.
  c->on_attribute_changed(nullptr, e.ptr(), html::attribute::id_id);
  EXPECT_TRUE(c->taken.is_undefined()) << "other attributes do nothing";
  c->on_attribute_changed(nullptr, e.ptr(), html::attribute::id_value);
  EXPECT_TRUE(c->taken.is_string());
  EXPECT_EQ(c->taken.to_string(), tool::ustring(u"abc"));
}

TEST(ControlBase, StateChangesGoToTheTarget) {
  tool::handle<element> e = dom_test::build_element("div(p#p)");
  element* p = dom_test::by_id(e.ptr(), "p");
  tool::handle<ctl> c(new plain_ctl());
  uint64_t bits = html::state::checked;
  // Outside a document the element's own answer is false, and the bits change all the same.
  c->set_state(nullptr, e.ptr(), p, bits);
  EXPECT_TRUE(p->has_state(html::state::checked));
  // The element passed second keeps its state; only the third argument, the target, gets the bits.
  EXPECT_FALSE(e->has_state(html::state::checked));
  c->clear_state(nullptr, e.ptr(), p, bits);
  EXPECT_FALSE(p->has_state(html::state::checked));
}

// The control is its own asset: counted by its resource part, found by the asset interface id.
TEST(ControlBase, AssetPart) {
  tool::handle<ctl> c(new plain_ctl());
  trovex::om::iasset* asset = static_cast<trovex::om::iasset*>(c->get_asset(nullptr, nullptr));
  ASSERT_NE(asset, nullptr);
  // The handle holds one reference, so adding one gives 2 and releasing it returns to 1.
  EXPECT_EQ(asset->asset_add_ref(), 2);
  EXPECT_EQ(asset->asset_release(), 1);
  trovex::om::iasset* found = nullptr;
  EXPECT_FALSE(asset->asset_get_interface("other.id", &found));
  ASSERT_TRUE(asset->asset_get_interface(ctl::asset_interface_id, &found));
  EXPECT_EQ(found, asset);
  // A successful lookup adds a reference that the caller must release. The result of 1 also shows
  // that the failed lookup added none.
  EXPECT_EQ(found->asset_release(), 1);
  EXPECT_EQ(asset->asset_class_def(), nullptr) << "no passport";
}

}  // namespace
