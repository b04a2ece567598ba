// Fuzzes the marquee's settings with random texts as attributes or style variables (play counts
// huge, negative, fractional or not numbers at all; speeds, styles and axes known and not),
// read again in random order between steps and pointer moves over an element that may have no
// size. After each operation the speed is one of the three, a step waits one of the known delays
// and the passes never exceed a limit once the marquee has stopped.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz_bytes.h"
#include "fuzz_document.h"
#include "fuzz_setting_text.h"
#include "html/behaviors/builtin_behaviors.h"
#include "html/behaviors/ctl_factory.h"
#include "html/behaviors/marquee_ctl.h"
#include "html/markup/attribute_names.h"
#include "winapi_testing.h"

namespace {

const char* const marquee_fuzz_settings[] = {"marquee", "marquee-direction", "marquee-speed", "marquee-play-count",
                                             "marquee-style"};

const char16_t* const marquee_fuzz_words[] = {
    u"slow", u"normal", u"fast", u"infinite", u"scroll", u"slide", u"alternate", u"reverse", u"horizontal", u"vertical",
    u"0", u"1", u"-1", u"2147483647", u"2147483648", u"-2147483649", u"99999999999999999999", u"1e308", u"NaN", u"",
};

std::u16string marquee_fuzz_text(fuzz_bytes& in) {
  return fuzz_setting_text(in, marquee_fuzz_words, u"0123456789+- \t.eEsfaI", {3, 20, u'9', 8});
}

// The setting as an attribute, as a style variable (a value literal or a string) or removed.
void marquee_fuzz_setting(fuzz_bytes& in, html::view* v, html::element* e, const char* name) {
  std::u16string text = marquee_fuzz_text(in);
  tool::wchars t(text.data(), text.size());
  switch (in.small(4)) {
    case 0: e->set_attribute(html::attribute_id_of_cstr(name), tool::ustring(t), v); break;
    case 1: {
      tool::value val;
      tool::value::parse_literal(val, t);
      e->set_css_variable(v, name, val);
      break;
    }
    case 2: e->set_css_variable(v, name, tool::value::make_string(t)); break;
    default: e->remove_attribute(html::attribute_id_of_cstr(name), v); break;
  }
}

void marquee_fuzz_check(const html::behavior::marquee_ctl& m) {
  if (m.speed < 1 || m.speed > 3) abort();
  if (m.passes < 0) abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = (winapi_testing::use_manual_clock(true), html::register_builtin_behaviors(), true);
  (void)ready;
  fuzz_bytes in{data, std::min<size_t>(size, 4096)};
  static const char* const sizes[] = {"width:200px; height:40px", "width:0; height:0", "width:3px; height:1px"};
  std::string markup = std::string("<html><body><div id=m style='") + sizes[in.small(3)] +
                       "'><div style='width:600px; height:10px'></div></div></body></html>";
  fuzz_document page(reinterpret_cast<const uint8_t*>(markup.data()), markup.size());
  fuzz_document_view* v = page.view.ptr();
  v->current_document = page.doc;
  html::element* e = page.doc->find_by_id(tool::wchars(u"m"));
  if (!e) abort();
  for (const char* name : marquee_fuzz_settings)
    if (in.small(2)) marquee_fuzz_setting(in, v, e, name);
  e->attach_behavior_by_name(v, html::create_behavior(v, e, tool::chars("marquee")));
  auto* control = dynamic_cast<html::behavior::marquee_ctl*>(e->behaviors.ptr());
  if (!control) abort();
  page.doc->layout_as_root(v, {400, 300});
  marquee_fuzz_check(*control);
  for (int op = 0; op < 200 && in.more(); ++op) {
    switch (in.small(5)) {
      case 0:
        marquee_fuzz_setting(in, v, e, marquee_fuzz_settings[in.small(5)]);
        control->configure(v, e);
        break;
      case 1: {
        uint32_t delay = control->step(v, e);
        if (delay != 0 && delay != 16 && delay != 32 && delay != 48) abort();
        int32_t limit = control->play_count == html::behavior::marquee_ctl::not_set ? html::behavior::marquee_ctl::default_passes
                                                                                     : control->play_count;
        if (delay == 0 && control->direction_override == html::behavior::marquee_ctl::not_steering && control->passes < limit)
          abort();
        break;
      }
      case 2: {
        gool::point p{int(in.half() % 500) - 50, int(in.byte()) - 20};
        v->on_mouse(2, 0, 0, p, 4);
        break;
      }
      case 3: control->configure(v, e); break;
      default: control->draw_content(v, nullptr, e, {}); break;
    }
    v->drain_posted(false);
    marquee_fuzz_check(*control);
  }
  // The control holds its element: a closing document's disposal detaches it, as here.
  e->detach_all_behaviors(v);
  return 0;
}
