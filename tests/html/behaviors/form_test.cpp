// The form control: values collected from named fields and applied back, the baseline that
// reset and a null value restore, submit and reset buttons, Enter and Escape, the named
// methods, and a form of 100,000 fields.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "form_page.h"
#include "html/behaviors/buttons.h"
#include "html/behaviors/control_keys.h"
#include "html/markup/attribute_names.h"
#include "html/markup/tags.h"
#include "html/view/event_behavior.h"

namespace {

using form_test::dump;
using form_test::form_page;

using form_test::map_of;
using form_test::form_text;

// Each test builds a page from markup, acts on the form control in it and compares the result with
// a text dump such as "{a:1,r:x}". The first two tests cover the two directions, fields to map and
// map to fields, and the baseline test then mixes both on one page. The button test goes through
// clicks, keys and named methods and checks the log of events that a recorder keeps. The last test
// leaves the form page aside and runs a bare control over a large element tree against a time
// limit.
TEST(FormValues, Collection) {
  // Two kinds of "nothing" are kept apart in the expected text. A form without a named element
  // collects to a bare "undefined", not to an empty map, while a name whose elements hold no value
  // stays as a key, as in "{r:undefined}".
  struct collect_case {
    const char* name;
    std::string body;
    std::string value;
  } cases[] = {
      {"no named element gives undefined", "<form id=f><input><p>text</p></form>", "undefined"},
      {"fields by name in document order", "<form id=f><input name=a value=1><textarea name=t>notes</textarea></form>",
       "{a:1,t:notes}"},
      {"the first defined value wins", "<form id=f><input name=a value=1><input name=a value=2></form>", "{a:1}"},
      {"an unchecked radio leaves its name to the checked one",
       "<form id=f><input type=radio name=r value=x><input type=radio name=r value=y checked>"
       "<input type=radio name=r value=z></form>",
       "{r:y}"},
      {"a group of unchecked radios is undefined", "<form id=f><input type=radio name=r value=x></form>", "{r:undefined}"},
      {"a later defined value replaces an earlier undefined one",
       "<form id=f><input type=radio name=a value=x><input name=a value=later></form>", "{a:later}"},
      {"a named container gives a nested map, its fields not listed above it",
       "<form id=f><div name=addr><input name=city value=Oslo><p><input name=zip value=0150></p></div>"
       "<input name=top value=1></form>",
       "{addr:{city:Oslo,zip:0150},top:1}"},
      {"a named element holding nothing is undefined", "<form id=f><div name=empty><b>x</b></div></form>",
       "{empty:undefined}"},
      {"a key attribute is a value", "<form id=f><span name=k key=sym>shown</span></form>", "{k:sym}"},
      {"a button outside a submission is undefined", "<form id=f><button name=go>Go</button></form>", "{go:undefined}"},
      {"a checked checkbox gives its value, a disabled field is collected",
       "<form id=f><input type=checkbox name=c value=yes checked><input name=d value=off disabled></form>",
       "{c:yes,d:off}"},
      {"a check box neither checked nor unchecked reports nothing, whatever its value",
       "<form id=f><input type=checkbox name=c value=yes><input type=checkbox name=b></form>", "{c:undefined,b:undefined}"},
  };
  for (const collect_case& c : cases) {
    form_page p(c.body);
    // ASSERT ends the whole test when the page has no form control, because the next line needs
    // one. The comparison below is an EXPECT, so a wrong row does not hide the rows after it.
    ASSERT_TRUE(p.form()) << c.name;
    EXPECT_EQ(p.values(), c.value) << c.name;
  }
}

TEST(FormValues, Application) {
  // One markup serves every row. Untouched it dumps as
  // {a:1,addr:{city:Oslo},r:x,c:undefined,go:undefined}: the checkbox starts with no state and the
  // button has no value outside a submission.
  const std::string body =
      "<form id=f><input name=a value=1><div name=addr><input name=city value=Oslo></div>"
      "<input type=radio name=r value=x checked><input type=radio name=r value=y>"
      "<input type=checkbox name=c value=on><button name=go>Go</button></form>";
  // The text in "after" is the dump of the whole form, so a row also proves that the fields it
  // does not name kept their values.
  struct apply_case {
    const char* name;
    tool::value values;
    std::string after;
  } cases[] = {
      {"a field by name", map_of({{u"a", form_text(u"2")}}), "{a:2,addr:{city:Oslo},r:x,c:undefined,go:undefined}"},
      {"a group takes its nested map", map_of({{u"addr", map_of({{u"city", form_text(u"Bergen")}})}}),
       "{a:1,addr:{city:Bergen},r:x,c:undefined,go:undefined}"},
      {"a grouped field named at the top is left alone", map_of({{u"city", form_text(u"Bergen")}}),
       "{a:1,addr:{city:Oslo},r:x,c:undefined,go:undefined}"},
      {"radios are checked by value", map_of({{u"r", form_text(u"y")}}), "{a:1,addr:{city:Oslo},r:y,c:undefined,go:undefined}"},
      {"no radio of that value unchecks all", map_of({{u"r", form_text(u"Y")}}),
       "{a:1,addr:{city:Oslo},r:undefined,c:undefined,go:undefined}"},
      {"a checkbox", map_of({{u"c", tool::value::make_bool(true)}}), "{a:1,addr:{city:Oslo},r:x,c:on,go:undefined}"},
      {"unknown names, quoted names and other types apply nothing",
       map_of({{u"nothing", form_text(u"1")}, {u"a'", form_text(u"2")}, {u"go", form_text(u"3")}}),
       "{a:1,addr:{city:Oslo},r:x,c:undefined,go:undefined}"},
      {"a value that is no map", form_text(u"a"), "{a:1,addr:{city:Oslo},r:x,c:undefined,go:undefined}"},
  };
  for (const apply_case& c : cases) {
    // Applying changes the fields, so each row needs a page of its own.
    form_page p(body);
    // Names are matched level by level: "city" at the top finds nothing, since that field belongs
    // to "addr" and is reached only through the nested map. Radio values are compared with case,
    // so "Y" matches neither x nor y and the group ends with none checked, r:undefined.
    p.form()->apply_values(p.v(), p.at(u"f"), c.values);
    EXPECT_EQ(p.values(), c.after) << c.name;
  }
}

// The steps share one page and build on each other, so their order matters. Applying values
// changes only the fields; assigning a map through set_element_value also moves the baseline that
// a later reset returns to.
TEST(FormValues, ResetAndTheBaseline) {
  form_page p("<form id=f><input name=a value=1><input type=radio name=r value=x checked>"
              "<input type=radio name=r value=y></form>");
  html::behavior::form_ctl* form = p.form();
  const std::string first = "{a:1,r:x}";
  // Both fields are moved away from their first values, so that the reset below has something to
  // restore in each of them.
  form->apply_values(p.v(), p.at(u"f"), map_of({{u"a", form_text(u"9")}, {u"r", form_text(u"y")}}));
  ASSERT_EQ(p.values(), "{a:9,r:y}");
  form->reset(p.v(), p.at(u"f"), p.at(u"f"));
  EXPECT_EQ(p.values(), first) << "reset restores the values of attach";
  // The event's text holds the values as they are after the reset, {a:1,r:x}, not the {a:9,r:y}
  // that stood before it.
  EXPECT_EQ(p.recorder->seen.back(), "reset " + first);

  // Reset with data of its own applies that.
  html::event_behavior with_data(p.at(u"f"), html::behavior::form_ctl::reset_event);
  with_data.set_source(p.at(u"f"));
  // The map names only "a", and "r" is still x afterwards: data that leaves a field out does not
  // clear it.
  with_data.set_data(map_of({{u"a", form_text(u"5")}}));
  p.v()->send_event(with_data);
  EXPECT_EQ(p.values(), "{a:5,r:x}");

  // The fields hold a:5 here. Getting a:1 back shows that the reset with data left the baseline as
  // it was.
  EXPECT_TRUE(p.v()->set_element_value(p.at(u"f"), tool::value::make_null()));
  EXPECT_EQ(p.values(), first) << "null restores the baseline";
  // The refusal must also leave the fields alone; the next assignment names only "a" and the dump
  // after it still has r:x.
  EXPECT_FALSE(form->set_value(p.v(), p.at(u"f"), form_text(u"x"))) << "neither a map nor null";
  EXPECT_TRUE(p.v()->set_element_value(p.at(u"f"), map_of({{u"a", form_text(u"7")}})));
  EXPECT_EQ(p.values(), "{a:7,r:x}");
  // The 8 is applied but not assigned, so the reset goes back to the 7 assigned just before, and
  // no longer to the 1 from the markup.
  form->apply_values(p.v(), p.at(u"f"), map_of({{u"a", form_text(u"8")}}));
  form->reset(p.v(), p.at(u"f"), p.at(u"f"));
  EXPECT_EQ(p.values(), "{a:7,r:x}") << "a map assigned is the new baseline";
  // Drops what the earlier steps logged, so that the next take sees the coming reset alone. The
  // form already stands at its baseline by then, and the reset still reports one change.
  p.take();
  form->reset(p.v(), p.at(u"f"), p.at(u"f"));
  EXPECT_EQ(p.take(), "f:change(0)") << "one change after a reset";
}

TEST(FormButtons, SubmitResetEnterAndEscape) {
  // The key pressed in the field "t"; true when something took it.
  auto press = [](int key) -> std::function<bool(form_page&)> {
    // The inner lambda copies the key, since it runs after press has returned and a reference
    // would dangle.
    return [key](form_page& p) {
      p.click(u"t");
      return p.key(key);
    };
  };
  // The click rows return true through the comma operator whatever the click did, so for them
  // "taken" proves nothing and the event text is the real check. In the key rows it is the result
  // of the key press.
  struct button_case {
    const char* name;
    std::string body;
    std::function<bool(form_page&)> act;
    std::string seen;  // the form's events, "" for none
    bool taken;
  } cases[] = {
      {"a submit button names itself true, other buttons are left out",
       "<form id=f><input name=a value=1><button name=other>O</button><input type=submit id=s name=send value=Send></form>",
       [](form_page& p) { return p.click(u"s"), true; }, "submit {a:1,send:true}", true},
      {"a reset button resets", "<form id=f><input name=a value=1><input type=reset id=r value=Reset></form>",
       [](form_page& p) { return p.click(u"r"), true; }, "reset {a:1}", true},
      {"Enter clicks the default button",
       "<form id=f><input id=t name=a value=1><button role=default-button type=submit name=ok>OK</button></form>",
       press(html::behavior::keys::enter),
       "submit {a:1,ok:true}", true},
      {"keypad Enter too",
       "<form id=f><input id=t name=a value=1><button role=default-button type=submit name=ok>OK</button></form>",
       press(html::behavior::keys::keypad_enter),
       "submit {a:1,ok:true}", true},
      {"Escape clicks the cancel button",
       "<form id=f><input id=t name=a value=1><button role=cancel-button type=reset>Cancel</button></form>",
       press(html::behavior::keys::escape),
       "reset {a:1}", true},
      {"Enter without a default button is not the form's",
       "<form id=f><input id=t name=a value=1><button type=submit>Go</button></form>",
       press(html::behavior::keys::enter),
       "", false},
      {"the named methods", "<form id=f><input name=a value=1></form>",
       [](form_page& p) {
         tool::value out;
         html::ctl* form = p.form();
         // The && fixes the order: reset runs only after submit has succeeded, which is the order
         // the expected text lists.
         bool ok = form->call_method_by_name(p.v(), p.at(u"f"), "submit", nullptr, 0, out) &&
                   form->call_method_by_name(p.v(), p.at(u"f"), "reset", nullptr, 0, out);
         tool::value argument = form_text(u"x");
         // An argument to "submit" and the unknown name "send" must both be refused, and without
         // an event, because the expected text has room for the first two calls only.
         return ok && !form->call_method_by_name(p.v(), p.at(u"f"), "submit", &argument, 1, out) &&
                !form->call_method_by_name(p.v(), p.at(u"f"), "send", nullptr, 0, out);
       },
       "submit {a:1} reset {a:1}", true},
  };
  for (const button_case& c : cases) {
    form_page p(c.body);
    bool taken = c.act(p);
    p.settle();
    std::string seen;
    // All events are joined with single spaces, so a surplus, missing or misplaced one fails the
    // row. An empty log gives "", which is what Enter without a default button expects.
    for (const std::string& s : p.recorder->seen) seen += (seen.empty() ? "" : " ") + s;
    EXPECT_EQ(seen, c.seen) << c.name;
    EXPECT_EQ(taken, c.taken) << c.name;
  }
}

// Keeps the value set on its element.
class value_keeper : public html::ctl {
public:
  bool set_value(html::view*, html::element*, const tool::value& v) override { return kept = v, true; }
  // Until the first set_value the result is false and out is undefined, so the element counts as
  // having no value of its own.
  bool get_value(html::view*, html::element*, tool::value& out) override { return out = kept, !kept.is_undefined(); }
  tool::value kept;
};

// The fields stand outside any document, so that the time measured is the form's own.
TEST(FormValues, AHundredThousandFieldsAreCollectedAndAppliedInLinearTime) {
  // The page is here only for its view, which the calls below need; the tree under root is never
  // added to it.
  controls_test::controls_page p("<p>x</p>");
  html::element_handle root(new html::element(html::tag::id_div));
  // Field i is named "n" plus i and has the value i, so name n42 goes with value 42. The names are
  // all different, so no field is dropped in favour of an earlier one.
  for (int i = 0; i < 100000; ++i) {
    html::element_handle field(new html::element(html::tag::id_input));
    std::string digits = std::to_string(i);
    // Digits are ASCII, so widening them one by one gives correct UTF-16. The order within the
    // declaration matters too, as name is built from n.
    std::u16string n(digits.begin(), digits.end()), name = u"n" + n;
    field->attributes.set(html::attribute::id_name, tool::ustring(tool::wchars(name.data(), name.size())));
    field->attributes.set(html::attribute::id_value, tool::ustring(tool::wchars(n.data(), n.size())));
    root->append_child(field, nullptr);
  }
  tool::handle<value_keeper> last(new value_keeper());
  // Only the last field gets a keeper. It is the one a pass that stops early would miss.
  root->get_last_element_child()->attach_behavior(p.v(), last.ptr());
  html::behavior::form_ctl form;
  // The clock starts once the tree is built, so the 100,000 allocations are not counted.
  auto start = std::chrono::steady_clock::now();
  tool::value values = form.collect_values(p.v(), root.ptr(), nullptr, true, false);
  EXPECT_EQ(tool::item_at(values, 99999).to_string(), tool::ustring(u"99999"));
  EXPECT_TRUE(form.apply_values(p.v(), root.ptr(), values));
  // The new text differs from the collected "99999", so finding "last" in the keeper proves that
  // the second pass wrote it.
  tool::set_item(values, form_text(u"n99999"), form_text(u"last"));
  form.apply_values(p.v(), root.ptr(), values);
  EXPECT_EQ(last->kept.to_string(), tool::ustring(u"last"));
  // The limit is wide enough for a slow machine, yet a pass that searched all fields for each
  // field would take about 100,000 * 100,000 = 10^10 steps.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
}

}  // namespace
