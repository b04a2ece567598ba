// Fuzzes the host-fed video destination as a host calls it, through its C table, on a
// "custom-video" control attached to an element of a view that is on no screen: streams of
// chosen sizes and formats, whole, strided, lent and part frames with chosen byte counts,
// strides and rectangles, stop marks and the presenter's steps. The frame must keep its
// stream's size, and every lent frame must go back exactly once.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "fuzz_bytes.h"
#include "fuzz_document.h"
#include "html/behaviors/zero_video_ctl.h"

namespace {

int lent_out = 0;
void give_back(const uint8_t*, void*) { --lent_out; }

struct host_side {
  fuzz_bytes& in;
  trovex_video_destination* d;
  gool::size opened{};
  // A piece of the input of a chosen length: the delivery's bytes.
  tool::bytes take(size_t most) {
    size_t n = std::min<size_t>(in.half() % (most + 1), in.size - in.at);
    tool::bytes b(in.data + in.at, n);
    in.at += n;
    return b;
  }
  int coordinate() { return int(int8_t(in.byte())); }
  void run(html::behavior::zero_video_ctl& c, html::view* v, html::element* e) {
    const trovex_video_destination_operations& o = *d->operations;
    switch (in.small(8)) {
      case 0: {
        int w = in.small(48) - 2, h = in.small(48) - 2;
        if (o.open_stream(d, w, h, in.small(12) - 1, nullptr)) opened = {w, h};
        break;
      }
      case 1:
        o.close_stream(d);
        opened = {};
        break;
      case 2: {
        tool::bytes b = take(4096);
        o.put_frame(d, b.start, uint32_t(b.length));
        break;
      }
      case 3: {
        int stride = int(int16_t(in.half()));
        tool::bytes b = take(4096);
        o.put_frame_strided(d, b.start, uint32_t(b.length), stride);
        break;
      }
      case 4: {
        int stride = int(int16_t(in.half()));
        tool::bytes b = take(4096);
        ++lent_out;
        if (!o.put_frame_lent(d, b.start, uint32_t(b.length), stride, give_back, nullptr)) --lent_out;
        break;
      }
      case 5: {
        int x = coordinate(), y = coordinate(), w = coordinate(), h = coordinate();
        tool::bytes b = take(4096);
        o.put_frame_part(d, b.start, uint32_t(b.length), x, y, w, h);
        break;
      }
      case 6: o.mark_stream_stopped(d, in.small(2)); break;
      default: c.step_frame(v, e); break;
    }
    if (c.get_frame_size() != opened) abort();
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const char* markup = "<div id=v></div>";
  fuzz_document page(reinterpret_cast<const uint8_t*>(markup), strlen(markup));
  html::element_list all;
  page.collect(all);
  html::element* e = all.last().ptr();
  lent_out = 0;
  {
    tool::handle<html::behavior::custom_video_ctl> c(new html::behavior::custom_video_ctl());
    c->attach(page.view.ptr(), e);
    auto* d = reinterpret_cast<trovex_video_destination*>(static_cast<trovex::fragmented_video_destination*>(c.ptr()));
    fuzz_bytes in{data, size};
    host_side host{in, d};
    while (in.more()) host.run(*c, page.view.ptr(), e);
    c->detach(page.view.ptr(), e);
  }
  page.view->posted_events.clear();
  if (lent_out != 0) abort();
  return 0;
}
