/*
 * Checks event records one at a time, without a view or a document: what each kind answers, what a
 * clone carries over, and what happens to the things a record holds when it dies. Most tests build
 * a record on the stack, set its fields directly and read them back through the accessors of the
 * base class, often from a table of rows. The later ones attach a proxy, which follows the live
 * event and is handed a clone when that event is destroyed, so the order in which scopes end is
 * part of what they test. Order of destruction is observed through global pointers to a test's
 * local log, which have to be reset before that log goes away.
 */
#include "html/view/event.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "html/dom/element.h"
#include "html/view/event_behavior.h"
#include "html/view/event_command.h"
#include "html/view/event_focus.h"
#include "html/view/event_gesture.h"
#include "html/view/event_key.h"
#include "html/view/event_mouse.h"
#include "html/view/event_proxy.h"
#include "html/view/event_scroll.h"
#include "html/view/posted_event.h"
#include "html/markup/tags.h"

namespace {

using html::element;
using html::event;
using tool::handle;
using tool::ustring;
using tool::value;

// Cuts each character to one byte, so it suits the plain ASCII names used here and nothing beyond
// them.
std::string narrow(const ustring& s) { return std::string(s.begin(), s.end()); }

handle<element> make_div() { return new element(html::tag::id_div); }

// Writes its name into a log when it dies.
std::vector<std::string>* death_log = nullptr;

// Notes its own destruction while death_log points somewhere. A test that sets the pointer to a
// local vector must set it back to null before the vector ends, or a later destructor would write
// into a dead object.
struct logged_resource : tool::resource {
  explicit logged_resource(const char* n) : name(n) {}
  ~logged_resource() override {
    if (death_log) death_log->push_back(name);
  }
  std::string name;
};

// Writes the fixed name "target", so the moment an event lets go of its target can be placed among
// the other entries.
struct logged_element : element {
  logged_element() : element(html::tag::id_div) {}
  ~logged_element() override {
    if (death_log) death_log->push_back("target");
  }
};

TEST(Event, button_number_names_the_lowest_pressed_button_for_button_types) {
  struct row {
    int type;
    uint32_t buttons;
    int32_t expected;
  } rows[] = {
      {4, 4, 3},                        // a press of the third button
      {4, 6, 2},                        // the lowest of two
      {3, 0, 0},                        // no button
      {255, 0x80, 8},                   // the last of the eight
      {5, 0x100, 0},                    // bits above 7 name no button
      {7, 1, 1},   {15, 1, 1},
      {6, 1, int32_t(0x80000000u)},     // the wheel names no button
      {8, 1, int32_t(0x80000000u)},
      {html::event_mouse::type_hit_test, 1, int32_t(0x80000000u)},
  };
  for (const row& r : rows) {
    // The extra bit 0x8000 shows that the type is read without the marks that share the code with
    // it.
    html::event_mouse e(nullptr, r.type | 0x8000);
    e.buttons = r.buttons;
    // Buttons are counted from 1 at the lowest bit: 6 is binary 110, so the answer is 2. The
    // smallest int32_t is a separate answer for types that have no button, distinct from 0 for no
    // button pressed.
    EXPECT_EQ(e.get_button(), r.expected) << "type " << r.type << " buttons " << r.buttons;
  }
}

TEST(Event, wheel_delta_reads_the_low_half_of_the_buttons_word_in_notches) {
  struct row {
    uint32_t buttons;
    float expected;
  } rows[] = {
      {uint32_t(uint16_t(-240)), -2.0f}, {120, 1.0f}, {0xFFFF0000u | 60, 0.5f}, {0, 0.0f},
  };
  for (const row& r : rows) {
    html::event_mouse e(nullptr, 6);
    e.buttons = r.buttons;
    // The low 16 bits are read as a signed number and divided by 120. For -240 the word holds
    // 0xFF10, which reads back as -240 and gives -2. In 0xFFFF0000 | 60 the upper half is dropped,
    // leaving 60 / 120 = 0.5.
    EXPECT_FLOAT_EQ(e.get_wheel_delta(), r.expected) << "buttons " << std::hex << r.buttons;
  }
}

TEST(Event, image_load_and_error_stay_unless_their_bubbling_byte_is_set) {
  struct row {
    int type;
    int bubbling;  // -1: left as built
    bool expected;
  } rows[] = {
      {30, -1, false}, {31, -1, false}, {0, -1, true},  {30, 1, true},
      {30, 0, false},  {0, 0, false},   {30, 255, false}, {30, 0x101, true},
  };
  for (const row& r : rows) {
    html::event_behavior e(nullptr, r.type);
    // Skipped for -1, so those rows show the default of the type: 30 and 31 stay at their target,
    // 0 bubbles. Only the low byte counts, so 0x101 acts as 1, and 255 leaves type 30 where it
    // was.
    if (r.bubbling >= 0) e.set_bubbles(r.bubbling);
    EXPECT_EQ(e.does_bubble(), r.expected) << "type " << r.type << " bubbling " << r.bubbling;
  }
  EXPECT_FALSE(html::event_scroll(nullptr, 0).does_bubble());
  EXPECT_TRUE(html::event_key(nullptr, 0).does_bubble());
}

TEST(Event, command_names_follow_the_type) {
  struct row {
    int code;
    const char* expected;
  } rows[] = {
      {0, "check:edit:copy"}, {1, "exec:edit:copy"}, {2, ""}, {1 | 0x8000, "exec:edit:copy"},
  };
  for (const row& r : rows) {
    html::event_command e(nullptr, r.code);
    e.command_name = u"edit:copy";
    // Type 0 gives the prefix "check:" and type 1 "exec:", also with 0x8000 in the code. Type 2
    // has no prefix, and then the name is empty although command_name is set.
    EXPECT_EQ(narrow(e.get_event_name()), r.expected) << "code " << r.code;
  }
  html::event_command e(nullptr, 1);
  e.command_name = u"edit:copy";
  // The prefix passed in goes directly in front of the event name, with nothing between them. A
  // namespace follows after a dot.
  EXPECT_EQ(narrow(e.get_full_name(u"on")), "onexec:edit:copy");
  e.name = u"menu";
  EXPECT_EQ(narrow(e.get_full_name(u"")), "exec:edit:copy.menu");
  EXPECT_EQ(narrow(e.get_command_name()), "edit:copy");
}

TEST(Event, behavior_names_come_from_their_own_field_for_custom_events_only) {
  html::event_behavior custom(nullptr, html::event_behavior::type_custom);
  custom.behavior_name = u"refresh";
  custom.name = u"all";
  EXPECT_EQ(narrow(custom.get_event_name()), "refresh");
  EXPECT_EQ(narrow(custom.get_full_name(u"on")), "onrefresh.all");

  // Other codes take their name from the event-name table.
  html::event_behavior click(nullptr, 0);
  // Set on purpose to a name that must not come back: with code 0 the field is ignored.
  click.behavior_name = u"refresh";
  EXPECT_EQ(narrow(click.get_event_name()), "click");
  // Filled beforehand so that the checks can tell a written result from one that was left alone.
  // Both names are "click" because this row has no dashed form.
  ustring short_name = u"x", dashed = u"y";
  EXPECT_TRUE(click.get_event_names(short_name, dashed));
  EXPECT_EQ(narrow(short_name), "click");
  EXPECT_EQ(narrow(dashed), "click");
}

TEST(Event, hit_test_answers_numbers_and_exact_region_names) {
  struct row {
    const char* label;
    value data;
    int expected;
  } rows[] = {
      {"int", value::make_int(17), 17},
      {"negative int", value::make_int(-1), -1},
      {"caption", value::make_string(u"caption"), 2},
      {"transparent", value::make_string(u"transparent"), -1},
      {"close", value::make_string(u"close"), 20},
      {"bottomright", value::make_string(u"bottomright"), 17},
      {"other case", value::make_string(u"Caption"), 0},
      {"trailing space", value::make_string(u"caption "), 0},
      {"unknown", value::make_string(u"menu"), 0},
      {"digits as text", value::make_string(u"2"), 0},
      {"float", value::make_float(2.0), 0},
      {"undefined", value(), 0},
  };
  for (const row& r : rows) {
    html::event_mouse e(nullptr, html::event_mouse::type_hit_test);
    e.set_data(r.data);
    // Integers pass through unchanged, negative ones included. Strings have to match a region name
    // exactly, so "Caption" and "caption " both give 0. Other values are not converted: the float
    // 2.0 gives 0 and not 2.
    EXPECT_EQ(e.get_hit_test_code(), r.expected) << r.label;
  }
}

TEST(Event, kinds_answer_their_group_name_and_both_ids) {
  html::event_mouse mouse(nullptr, 0);
  html::event_key key(nullptr, 0);
  html::event_scroll scroll(nullptr, 0);
  html::event_behavior behavior(nullptr, 0);
  html::event_command command(nullptr, 0);
  struct row {
    event* e;
    const char* name;
    int group;
  } rows[] = {
      {&mouse, "html.event_mouse", 1},     {&key, "html.event_key", 2},
      {&scroll, "html.event_scroll", 8},   {&behavior, "html.event_behavior", 0x100},
      {&command, "html.event_command", 0x8000},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    EXPECT_EQ(r.e->get_type_name(), tool::chars(r.name));
    EXPECT_EQ(r.e->get_group(), r.group);
    EXPECT_TRUE(r.e->is_of_type(event::event_type_id()));
    EXPECT_TRUE(r.e->is_of_type(r.e->get_type_id()));
    EXPECT_NE(r.e->get_type_id(), event::event_type_id());
    // Compares each kind with the four others, so two kinds that shared a type id by mistake would
    // be caught.
    for (const row& other : rows) {
      if (other.e != r.e) {
        EXPECT_FALSE(r.e->is_of_type(other.e->get_type_id())) << other.name;
      }
    }
    EXPECT_FALSE(r.e->is_posted());
  }
  EXPECT_EQ(mouse.get_kind_number(), 4);
  EXPECT_EQ(key.get_kind_number(), 0);
}

TEST(Event, code_accessors_look_through_their_bits) {
  html::event_behavior e(nullptr, 2 | 0x10000 | 0x20000);
  EXPECT_EQ(e.get_type(), 2);
  // The type drops both marks, while the code keeps 0x10000 and drops only 0x20000.
  EXPECT_EQ(e.get_code(), 2 | 0x10000);
  EXPECT_FALSE(e.is_change_event());  // 0x20000 still set
  e.code = 2 | 0x10000;
  // The mark 0x10000 is allowed on a change event. Either 0x20000 or 0x8000 makes the answer
  // false, and so does type 2 on an event that is not a behavior event.
  EXPECT_TRUE(e.is_change_event());
  e.code = 2 | 0x8000;
  EXPECT_FALSE(e.is_change_event());
  EXPECT_FALSE(html::event_command(nullptr, 2).is_change_event());
}

TEST(Event, scroll_reason_packs_the_source_and_extra_word) {
  html::event_scroll e(nullptr, 0);
  e.position = 0x12345;
  // Wider than 16 bits on purpose: the low half 0x2344 ends up in the upper half of the reason.
  // From extra, 0xABCDE is cut to 0xBCDE for the lower half. The position has no part in it.
  e.source = 0x12344;
  e.extra = 0xABCDE;
  EXPECT_EQ(uint32_t(e.get_reason()), 0x2344BCDEu);
  e.scroll_flag = 1;
  // The flag sets the top bit, turning 0x2344 into 0xA344. A large source can therefore not be
  // told from a set flag by that bit alone, unless it is cut to 15 bits by the reader.
  EXPECT_EQ(uint32_t(e.get_reason()), 0xA344BCDEu);
  EXPECT_TRUE(e.is_vertical_scroll());
}

TEST(Event, base_slots_answer_their_neutral_values) {
  html::event_key e(nullptr, 0);
  // Key events have no reason of their own, so the value is dropped and the answer below stays -1.
  e.set_reason(5);
  EXPECT_EQ(e.get_reason(), -1);
  EXPECT_EQ(e.get_platform_key_code(), -1);
  EXPECT_EQ(e.get_button(), int32_t(0x80000000u));
  int32_t extra = 0;
  EXPECT_FALSE(e.get_mouse_extra(extra));
  EXPECT_FALSE(e.set_mouse_extra(3));
  EXPECT_TRUE(e.get_result().is_undefined());
  // The status is one byte, so 0x1FF is cut to 0xFF.
  e.set_status(0x1FF);
  EXPECT_EQ(e.get_status(), 0xFF);
  // Plain values go to the data; command values to their own field.
  e.set_detail(value::make_int(4));
  EXPECT_EQ(e.get_detail().get_int32(), 4);
  html::event_command c(nullptr, 1);
  c.set_detail(value::make_int(9));
  // The detail of a command is its result, so the data must stay undefined after set_detail.
  EXPECT_TRUE(c.get_data().is_undefined());
  EXPECT_EQ(c.get_detail().get_int32(), 9);

  html::event_mouse m(nullptr, 0);
  EXPECT_TRUE(m.set_mouse_extra(7));
  EXPECT_TRUE(m.get_mouse_extra(extra));
  EXPECT_EQ(extra, 7);
}

TEST(Event, is_for_element_compares_the_target_except_for_mouse_events) {
  handle<element> a = make_div(), b = make_div();
  html::event_key key(a.ptr(), 0);
  EXPECT_TRUE(key.is_for_element(a.ptr()));
  EXPECT_FALSE(key.is_for_element(b.ptr()));
  // Null does not match even an event whose own target is null.
  EXPECT_FALSE(html::event_key(nullptr, 0).is_for_element(nullptr));
  // A mouse event answers true for b although its target is a, so this call cannot be used to find
  // the target of a mouse event.
  EXPECT_TRUE(html::event_mouse(a.ptr(), 0).is_for_element(b.ptr()));
}

TEST(Event, sources_are_kept_by_behavior_and_command_events) {
  handle<element> s = make_div();
  html::event_behavior behavior(nullptr, 0);
  behavior.set_related_element(s.ptr());
  EXPECT_EQ(behavior.get_source(), s.ptr());
  html::event_command command(nullptr, 0);
  command.set_source(s.ptr());
  // Commands ignore this call, so the source set on the line before is neither replaced nor
  // cleared. For behavior events the same call does set the source, as shown above.
  command.set_related_element(nullptr);  // not a command slot
  EXPECT_EQ(command.get_source(), s.ptr());
  EXPECT_EQ(command.get_related_element(), nullptr);
  html::event_key key(nullptr, 0);
  key.set_source(s.ptr());
  EXPECT_EQ(key.get_source(), nullptr);
}

TEST(Event, behavior_clone_copies_fields_but_not_source_object_proxy_or_transient_mark) {
  handle<element> target = make_div(), source = make_div();
  html::event_behavior e(target.ptr(), 0xF0 | 0x8000);
  e.set_data(value::make_string(u"payload"));
  e.flags = 0x44;
  e.status = 3;
  e.name = u"n";
  e.source_object = new tool::resource();
  e.set_source(source.ptr());
  e.set_reason(12);
  e.behavior_name = u"custom";
  e.mark = 5;
  e.transient_mark = 6;
  e.set_bubbles(0);
  // Declared after the event, so it is destroyed first and unlinks itself; the event then has no
  // proxy to hand a clone to.
  html::event_proxy proxy;
  proxy.attach(&e);

  // Taken just before cloning, so the difference of one measured below is the hold of the clone on
  // the shared target.
  int32_t target_refs = target->get_ref_count();
  handle<event> copy = e.clone();
  auto* c = static_cast<html::event_behavior*>(copy.ptr());
  EXPECT_EQ(c->get_type_name(), tool::chars("html.event_behavior"));
  EXPECT_EQ(c->target, target);
  EXPECT_EQ(target->get_ref_count(), target_refs + 1);
  EXPECT_EQ(narrow(c->get_data().get_string()), "payload");
  EXPECT_EQ(c->code, e.code);
  EXPECT_EQ(c->get_flags(), 0x44);
  EXPECT_EQ(c->get_status(), 3);
  EXPECT_EQ(narrow(c->get_namespace()), "n");
  // A clone does not extend the life of the source object, unlike the target and the source
  // element, which it refers to as the original does.
  EXPECT_TRUE(c->source_object.is_null());
  EXPECT_EQ(c->script_proxy(), nullptr);
  // The link stays with the original: the proxy was not moved over to the clone.
  EXPECT_EQ(e.script_proxy(), &proxy);
  EXPECT_EQ(c->get_source(), source.ptr());
  EXPECT_EQ(c->get_reason(), 12);
  EXPECT_EQ(narrow(c->get_event_name()), "custom");
  EXPECT_EQ(c->mark, 5);
  EXPECT_EQ(c->transient_mark, 0);
  EXPECT_FALSE(c->does_bubble());
  // The handle returned by clone is the sole owner of the new record.
  EXPECT_EQ(copy->get_ref_count(), 1);
}

TEST(Event, other_kinds_clone_their_own_fields) {
  handle<element> t = make_div();
  html::event_key key(t.ptr(), 1);
  key.key_code = 65;
  key.key_extra = 66;
  // A value above 32 bits, so a clone that cut the word would be noticed.
  key.key_words[1] = 1ull << 40;
  handle<event> k = key.clone();
  EXPECT_EQ(k->get_key_code(), 65);
  EXPECT_EQ(k->get_platform_key_code(), 66);
  EXPECT_EQ(static_cast<html::event_key*>(k.ptr())->key_words[1], 1ull << 40);

  html::event_scroll scroll(t.ptr(), 2);
  scroll.scroll_command = 3;
  // Above 65535, to show that the position is carried whole and not as a 16-bit word. The reason
  // below is 7 << 16, the source in the upper half with nothing in the lower one.
  scroll.position = 70000;
  scroll.source = 7;
  handle<event> s = scroll.clone();
  EXPECT_EQ(s->get_scroll_command(), 3);
  EXPECT_EQ(s->get_reason(), 7 << 16);
  EXPECT_EQ(static_cast<html::event_scroll*>(s.ptr())->position, 70000);

  html::event_command command(t.ptr(), 1);
  command.command_name = u"edit:paste";
  command.set_result(value::make_int(2));
  handle<event> c = command.clone();
  EXPECT_EQ(narrow(c->get_event_name()), "exec:edit:paste");
  EXPECT_EQ(c->get_result().get_int32(), 2);

  html::event_mouse mouse(t.ptr(), 4);
  mouse.position = {3, 4};
  mouse.view_position = {30, 40};
  mouse.buttons = 2;
  mouse.mouse_element = t;
  mouse.mouse_extra = 9;
  handle<event> m = mouse.clone();
  EXPECT_EQ(m->get_position(), (gool::point{3, 4}));
  EXPECT_EQ(m->get_view_position(), (gool::point{30, 40}));
  EXPECT_EQ(m->get_button(), 2);
  EXPECT_EQ(static_cast<html::event_mouse*>(m.ptr())->mouse_element, t);
  int32_t extra = 0;
  EXPECT_TRUE(m->get_mouse_extra(extra));
  EXPECT_EQ(extra, 9);
}

TEST(Event, a_clone_keeps_the_mouse_object_alive) {
  std::vector<std::string> log;
  death_log = &log;
  // Declared outside the block so that the copy outlives the original event.
  handle<event> copy;
  {
    html::event_mouse e(nullptr, 4);
    e.mouse_object = new logged_resource("object");
    copy = e.clone();
  }
  // The original is gone by now and the object is still alive, so the clone has a hold of its own.
  EXPECT_TRUE(log.empty());
  handle<tool::resource> object = copy->get_mouse_object();
  ASSERT_TRUE(object);
  // One reference belongs to the copy and one to the local handle. Both have to go before the
  // object dies, which the two resets below show.
  EXPECT_EQ(object->get_ref_count(), 2);
  copy.reset();
  object.reset();
  EXPECT_EQ(log, std::vector<std::string>{"object"});
  death_log = nullptr;
}

TEST(Event, destruction_releases_name_source_object_data_then_target_then_weak_links) {
  std::vector<std::string> log;
  death_log = &log;
  // Declared outside the block, so it can still be asked once the event no longer exists.
  tool::weak_handle<event> weak;
  {
    handle<element> target = new logged_element();
    handle<event> e = new html::event_key(target.ptr(), 0);
    // Leaves the event as the only holder of the element, so "target" is logged at the moment the
    // event releases it.
    target.reset();
    e->source_object = new logged_resource("source object");
    e->set_data(value::make_resource(new logged_resource("data")));
    weak = e.ptr();
    EXPECT_EQ(weak.ptr(), e.ptr());
  }
  // The target goes last of the three. Destructors of the source object and of the data therefore
  // run while the event still holds its target.
  EXPECT_EQ(log, (std::vector<std::string>{"source object", "data", "target"}));
  EXPECT_EQ(weak.ptr(), nullptr);
  death_log = nullptr;
}

TEST(Event, a_dying_event_hands_its_proxy_a_clone_of_its_kind) {
  handle<element> t = make_div();
  html::event_proxy proxy;
  {
    html::event_mouse e(t.ptr(), 4);
    e.buttons = 4;
    e.name = u"n";
    proxy.attach(&e);
    EXPECT_EQ(proxy.get_event(), &e);
    EXPECT_EQ(e.script_proxy(), &proxy);
  }
  // The event died with the block above, so this is the clone the proxy was given, with the kind,
  // the buttons and the namespace of the original. It is held by the proxy but not linked back to
  // it, as the last check shows.
  event* held = proxy.get_event();
  ASSERT_NE(held, nullptr);
  EXPECT_EQ(held->get_type_name(), tool::chars("html.event_mouse"));
  EXPECT_EQ(held->get_button(), 3);
  EXPECT_EQ(narrow(held->get_namespace()), "n");
  EXPECT_EQ(held->target, t);
  EXPECT_EQ(held->script_proxy(), nullptr);
}

// Each kind's answers through the proxy's own operations, the neutral answers of kinds that
// carry no such field among them.
TEST(Event, the_proxy_reads_each_kind_through_its_named_operations) {
  handle<element> icon = make_div(), other = make_div();
  html::event_mouse mouse(nullptr, 4);
  mouse.buttons = 2;
  mouse.mouse_element = icon;
  html::event_focus focus(nullptr, 2);
  focus.related = other;
  html::event_scroll scroll(nullptr, 0);
  html::event_gesture gesture(nullptr, 5);
  gesture.device_kind = 2;
  html::event_key key(nullptr, 0);
  key.key_extra = 66;
  html::event_command command(nullptr, 1);
  html::event_behavior behavior(nullptr, 0);
  behavior.name = u"ns";
  html::event_proxy p;
  // Moves the one proxy to another event and returns it. The plain p calls that follow read the
  // event attached last, so the order of these lines matters.
  auto through = [&](event& e) -> html::event_proxy& {
    p.attach(&e);
    return p;
  };
  EXPECT_EQ(through(mouse).get_button(), 2);
  EXPECT_EQ(p.get_icon_element(), icon.ptr());
  EXPECT_EQ(p.get_kind_number(), 4);
  EXPECT_EQ(through(gesture).get_kind_number(), 2);
  EXPECT_EQ(p.get_icon_element(), nullptr);
  // A focus event has no button and gives the same marker as mouse types without one.
  EXPECT_EQ(through(focus).get_button(), int32_t(0x80000000u));
  EXPECT_EQ(focus.get_related_element(), other.ptr());
  focus.set_related_element(icon.ptr());  // focus events keep their own
  EXPECT_EQ(focus.get_related_element(), other.ptr());
  EXPECT_FALSE(through(scroll).is_vertical_scroll());
  // The neutral answer for a kind without a scroll flag is true, whereas a scroll event with its
  // flag unset answers false.
  EXPECT_TRUE(through(key).is_vertical_scroll());
  EXPECT_EQ(p.get_platform_key_code(), 66);
  EXPECT_EQ(p.get_kind_number(), 0);
  through(command).set_result(value::make_int(7));
  EXPECT_EQ(p.get_result().get_int32(), 7);
  // Detail and result are one field on a command, so what set_result wrote comes back through
  // both.
  EXPECT_EQ(p.get_detail().get_int32(), 7);
  through(behavior).set_detail(value::make_int(3));
  EXPECT_EQ(behavior.get_data().get_int32(), 3);
  behavior.set_related_element(other.ptr());
  // On a behavior event the related element is stored as its source and is read back under that
  // name.
  EXPECT_EQ(behavior.get_source_element(), other.ptr());
  EXPECT_EQ(narrow(p.get_full_name()), "click.ns");
  p.set_bubbles(0);
  p.set_cancelable(false);
  EXPECT_FALSE(behavior.does_bubble() || p.bubbles() || p.is_cancelable());
  // Unlinks the proxy by hand, so that it refers to none of the events when the locals are
  // destroyed.
  p.attach(nullptr);
}

// A proxy that holds its copy while the event lives writes to both.
TEST(Event, proxy_writes_reach_the_live_event_and_the_copy) {
  html::event_proxy p;
  {
    html::event_behavior live(nullptr, 0);
    p.attach(&live);
    // Makes the copy while the event is still alive. From here on a write has two places to reach.
    p.take_copy();
    p.set_cancelable(false);
    p.set_detail(value::make_int(5));
    EXPECT_FALSE(live.is_cancelable());
    EXPECT_EQ(live.get_data().get_int32(), 5);
  }
  // The live event is gone. What the proxy answers now comes from the copy, which must have
  // received both writes made after it was taken.
  ASSERT_NE(p.get_event(), nullptr);
  EXPECT_FALSE(p.is_cancelable());
  EXPECT_EQ(p.get_detail().get_int32(), 5);
}

TEST(Event, a_proxy_that_dies_first_unlinks_itself) {
  html::event_key e(nullptr, 0);
  {
    html::event_proxy proxy;
    proxy.attach(&e);
  }
  // Without the unlinking, the event would keep a pointer to a destroyed proxy and try to hand it
  // a clone on its own destruction.
  EXPECT_EQ(e.script_proxy(), nullptr);
}

TEST(Event, a_second_proxy_takes_the_event_over) {
  html::event_proxy first, second;
  {
    html::event_key e(nullptr, 0);
    first.attach(&e);
    second.attach(&e);
    EXPECT_EQ(e.script_proxy(), &second);
    // The first proxy loses the event at once and is not given a copy. It stays empty when the
    // event dies, too, since the clone goes to the proxy linked at that time.
    EXPECT_EQ(first.get_event(), nullptr);
  }
  EXPECT_EQ(first.get_event(), nullptr);
  ASSERT_NE(second.get_event(), nullptr);
  EXPECT_EQ(second.get_event()->get_type_name(), tool::chars("html.event_key"));
  // The kept clone can be linked in turn.
  event* kept = second.get_event();
  // The proxy is attached to the very clone it owns, so it must not let go of that clone before
  // linking to it. The same pointer is expected back, now with a link in both directions.
  second.attach(kept);
  EXPECT_EQ(second.get_event(), kept);
  EXPECT_EQ(kept->script_proxy(), &second);
  second.attach(nullptr);
  EXPECT_EQ(second.get_event(), nullptr);
}

// The script runtime's release of a held value, seen from the test.
html::event_proxy* watched_proxy = nullptr;
// Global because the release hook is a plain function and cannot capture the test's locals. It
// must be set before a held value is released, as record_release writes through it without a
// check.
std::vector<std::string>* release_log = nullptr;

// Looks at the event through the proxy at the moment of release. "while posted" appears only if
// the proxy still refers to the posted event, before it has been given its plain clone.
void record_release(uint64_t v) {
  event* e = watched_proxy ? watched_proxy->get_event() : nullptr;
  release_log->push_back("value " + std::to_string(v) + (e && e->is_posted() ? " while posted" : ""));
}

TEST(Event, a_posted_event_frees_its_value_first_and_clones_into_a_plain_behavior_event) {
  std::vector<std::string> log;
  release_log = &log;
  html::script_link::set_release(record_release);
  html::event_proxy proxy;
  watched_proxy = &proxy;
  {
    html::event_behavior source(nullptr, html::event_behavior::type_custom);
    source.behavior_name = u"tick";
    // Set to a value other than 0 so that the check below can show the posted event starting
    // without it.
    source.transient_mark = 1;
    handle<html::posted_event> posted = new html::posted_event(source);
    EXPECT_EQ(posted->transient_mark, 0);
    // Stands for a value of the script runtime; giving it up calls record_release with 77.
    posted->held_value.set(77);
    EXPECT_TRUE(posted->is_posted());
    EXPECT_EQ(posted->get_type_name(), tool::chars("html.event_behavior"));
    EXPECT_EQ(posted->get_group(), 0x100);
    // A posted event passes as an ordinary behavior event by name, group and type id. It is told
    // apart by is_posted alone.
    EXPECT_EQ(posted->get_type_id(), source.get_type_id());
    handle<event> copy = posted->clone();
    EXPECT_FALSE(copy->is_posted());
    EXPECT_EQ(narrow(copy->get_event_name()), "tick");
    // Attached last, so that the end of the block destroys a posted event with a proxy on it: the
    // value goes first, then the proxy receives its clone.
    proxy.attach(posted.ptr());
  }
  // The hook and both pointers are global, so they are cleared before the local log and proxy go
  // out of scope.
  html::script_link::set_release(nullptr);
  watched_proxy = nullptr;
  release_log = nullptr;
  // One entry for one value: the clone made inside the block did not take the value along, or it
  // would have been released a second time.
  EXPECT_EQ(log, std::vector<std::string>{"value 77 while posted"});
  ASSERT_NE(proxy.get_event(), nullptr);
  EXPECT_FALSE(proxy.get_event()->is_posted());
  EXPECT_EQ(narrow(proxy.get_event()->get_event_name()), "tick");
}

}  // namespace
