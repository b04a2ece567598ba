// Shows what the engine can do so far, until the runner exists: a JSON round trip through
// the tagged value, the engine's lenient value text, dates in ISO and locale forms, and a page
// (the sample page, or the file named by the first argument) in a frame window that takes input
// on a real display and plays a scripted hover, click, Tab, wheel, tooltip and context menu
// headless, its images written as PNGs, and its box tree at 800x600 printed.
#include <cstdio>

#include "tool/time/date_time.h"
#include "tool/value/json.h"
#include "tool/text/string_convert.h"
#include "tool/value/value.h"
#include "window_demo.h"

namespace {

void print_wide(const char* label, tool::wchars text) {
  tool::string narrow;
  tool::wide_to_ansi(narrow, text);
  std::printf("%-12s %s\n", label, narrow.c_str());
}

// Reads the text, writes it back in the given form and reads that again.
void round_trip(const char* label, const char16_t* source, int mode) {
  tool::wchars text(source);
  tool::value v = tool::xjson::parse(text);
  tool::ustring written = tool::xjson::emit(v, mode);
  tool::wchars again_text = written.to_slice();
  tool::value again = tool::xjson::parse(again_text);
  print_wide(label, source);
  print_wide("  written", written);
  std::printf("  %-10s %s\n", "equal", v.equals(again, false) ? "yes" : "no");
}

}  // namespace

int main(int argc, char** argv) {
  std::puts("velko: foundation demo\n");
  round_trip("JSON", u"{\"name\": \"velko\", \"size\": [640, 480], \"scale\": 1.25, \"tiny\": 1e-7, \"on\": true}",
             tool::xjson::json_mode);
  round_trip("value text", u"{ width: 12px, when: 2026-12-16T10:30:00Z, // a comment\n 'quoted': nothing }",
             tool::xjson::script_mode);

  tool::date_time moment = tool::date_time::from_fields(2026, 12, 16, 10, 30, 0);
  std::printf("\n%-12s %s\n", "ISO", moment.to_iso(tool::date_time::ISO_DATE | tool::date_time::ISO_TIME | tool::date_time::ISO_SECONDS).c_str());
  print_wide("long date", moment.format_locale(true, 1));
  print_wide("picture", moment.format_date_picture(u"dddd, d MMMM yyyy"));
  return run_window_demo(argc > 1 ? argv[1] : VELKO_DEMO_PAGE, "velko-page");
}
