// Fuzzes the Lottie player with animation JSON: the input up to "\x00\x01" is the JSON, loaded
// as a view's completion would hand it over (frame 0 rendered), the rest picks layer overrides
// by key path, a frame to show and a playing step.
#include <cstdint>
#include <iterator>
#include <string>

#include "fuzz_bytes.h"
#include "fuzz_document.h"
#include "html/behaviors/lottie_ctl.h"
#include "html/css/css_value_text.h"
#include "html/css/element_context.h"

// Loads the JSON into a player wired by hand to a page's element, then spends the remaining bytes
// in a loop: each round parses a style value, sets it on a named property under a random key path,
// shows a frame and advances playback. Input without the separator is all JSON and leaves the loop
// nothing to read.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const char* const properties[] = {"fillcolor", "strokecolor", "fillopacity", "strokeopacity", "strokewidth",
                                           "tropacity", "trrotation", "tranchor", "trposition", "trscale", "nothing"};
  static const char16_t* const values[] = {u"#0f0", u"50", u"45deg", u"10 20", u"rgba(1,2,3,0.5)", u"1e39", u"-3"};
  std::string all(reinterpret_cast<const char*>(data), size);
  // The explicit length 2 is needed because the separator starts with a zero byte, which would end
  // a plain C string at once.
  size_t cut = all.find(std::string("\x00\x01", 2));
  std::string json = all.substr(0, cut);
  std::string rest = cut == std::string::npos ? std::string() : all.substr(cut + 2);
  fuzz_document page(reinterpret_cast<const uint8_t*>("<lottie></lottie>"), 17);
  html::element* e = page.doc->get_first_element_child();
  if (!e) return 0;
  tool::handle<html::behavior::lottie_ctl> player(new html::behavior::lottie_ctl());
  player->view_ = page.view.ptr();
  player->element_ = e;
  player->take_data(tool::bytes(reinterpret_cast<const uint8_t*>(json.data()), json.size()), tool::string("fuzz"));
  fuzz_bytes ops{reinterpret_cast<const uint8_t*>(rest.data()), rest.size()};
  html::element_context c(page.view.ptr(), e);
  while (ops.more()) {
    const char* name = properties[ops.small(std::size(properties))];
    tool::value v;
    html::parse_css_value(c, values[ops.small(std::size(values))], v);
    std::u16string path;
    // A path has at most 11 characters and may be empty.
    for (int n = ops.small(12); n > 0 && ops.more(); --n) path += char16_t(" .*abcfillboxstrip"[ops.small(18)]);
    tool::string prop(name);
    tool::ustring wide = tool::ustring::construct_utf8(tool::bytes(reinterpret_cast<const uint8_t*>(prop.c_str()), prop.length()));
    player->set_property(tool::wchars(path.data(), path.size()), wide.to_slice(), v);
    // The word is taken as signed, so the frame can be negative or far past the animation's end.
    player->set_frame(int32_t(ops.word()));
    player->forward = ops.byte() & 1;
    player->advance();
  }
  // Rendering has to be over before the element is taken from the player and the page goes away.
  player->wait_for_render();
  player->element_ = nullptr;
  return 0;
}
