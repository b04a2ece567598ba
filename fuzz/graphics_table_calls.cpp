// Fuzzes the graphics table: random sequences of its calls with random parameters (sizes, huge
// and non-finite coordinates, stale, forged and wrong-kind handles) painted into a 256 x 256
// image, images and paths made and released on the way, nested painting among them.
#include "api/handle_registry.h"
#include "graphics_table_picks.h"

namespace {

// calls() is the loop: it draws a step from the input and runs make(), path_call() or draw_call(),
// and draw_call() can open another painting that comes back into calls(). The steps share the list
// of kept handles, so what one makes a later one may draw, release or misuse.
struct table_calls : graphics_table_picks {
  using graphics_table_picks::graphics_table_picks;
  // Nested paintings now open. Case 26 of draw_call() nests only below 2, so at most three
  // paintings are stacked, the outer one included.
  int depth = 0;

  uint32_t side() {
    static constexpr uint32_t sides[] = {0, 1, 2, 17, 64, 16385, 0xFFFFFFFF};
    return sides[in.ConsumeIntegralInRange<size_t>(0, sizeof sides / sizeof *sides - 1)];
  }
  std::vector<float> numbers(size_t n) {
    std::vector<float> v(n);
    for (float& f : v) f = number();
    return v;
  }

  void make() {
    // Stays 0 for the releases and when maybe() passes null, and keep() ignores 0, so one call at
    // the end serves all the cases.
    trovex_handle out = 0;
    switch (in.ConsumeIntegralInRange(0, 4)) {
      case 0: g.image_create(maybe(&out), side(), side(), in.ConsumeBool()); break;
      case 1: {
        static const uint32_t pixels[16] = {0xFF0000FF, 0x80FFFFFF, 0, 0x7F7F7F7F};
        // At most 4 x 4 = 16 pixels, which at one word each is the whole array; a larger bound
        // needs a larger array.
        uint32_t w = uint32_t(in.ConsumeIntegralInRange(0, 4)), h = uint32_t(in.ConsumeIntegralInRange(0, 4));
        g.image_create_from_pixmap(maybe(&out), w, h, uint32_t(in.ConsumeIntegralInRange(0, 3)), maybe(pixels));
        break;
      }
      case 2: g.path_create(maybe(&out)); break;
      // The handle stays in the list after its release, so later picks find it stale. It may also
      // be the image being painted.
      case 3: g.image_release(handle()); break;
      default: g.path_release(handle()); break;
    }
    keep(out);
  }

  void path_call() {
    trovex_handle p = handle();
    int rel = in.ConsumeIntegralInRange(0, 2);
    switch (in.ConsumeIntegralInRange(0, 5)) {
      case 0: g.path_move_to(p, number(), number(), rel); break;
      case 1: g.path_line_to(p, number(), number(), rel); break;
      case 2: g.path_arc_to(p, number(), number(), number(), number(), number(), in.ConsumeBool(), in.ConsumeBool(), rel); break;
      case 3: g.path_quadratic_to(p, number(), number(), number(), number(), rel); break;
      case 4: g.path_bezier_to(p, number(), number(), number(), number(), number(), number(), rel); break;
      default: g.path_close(p); break;
    }
  }

  void draw_call(trovex_handle gx) {
    // Drawn before the call is chosen, so indexes 0 to 7 are filled in every case, and a call that
    // needs two still uses up the input for eight.
    std::vector<float> n = numbers(8);
    trovex_color color = in.ConsumeIntegral<uint32_t>();
    switch (in.ConsumeIntegralInRange(0, 27)) {
      case 0: g.draw_line(gx, n[0], n[1], n[2], n[3]); break;
      case 1: g.draw_rectangle(gx, n[0], n[1], n[2], n[3]); break;
      case 2: g.draw_rounded_rectangle(gx, n[0], n[1], n[2], n[3], maybe(n.data())); break;
      case 3: g.draw_ellipse(gx, n[0], n[1], n[2], n[3]); break;
      case 4: g.draw_arc(gx, n[0], n[1], n[2], n[3], n[4], n[5]); break;
      case 5: g.draw_star(gx, n[0], n[1], n[2], n[3], n[4], in.ConsumeIntegralInRange<uint32_t>(0, 70000)); break;
      case 6:
      case 7: {
        auto* points = reinterpret_cast<const trovex_pointf*>(n.data());
        // Eight floats make four x, y pairs, so 4 is the most that can be read: a count of 3 reads
        // n[0] to n[5]. The count does not follow maybe(), so null also comes with a nonzero
        // count.
        uint32_t count = uint32_t(in.ConsumeIntegralInRange(0, 4));
        (in.ConsumeBool() ? g.draw_polygon : g.draw_polyline)(gx, maybe(points), count);
        break;
      }
      case 8: g.draw_path(gx, handle(), uint32_t(in.ConsumeIntegralInRange(0, 4))); break;
      case 9: g.rotate(gx, n[0], maybe(&n[1]), maybe(&n[2])); break;
      case 10: g.translate(gx, n[0], n[1]); break;
      case 11: g.scale(gx, n[0], n[1]); break;
      case 12: g.skew(gx, n[0], n[1]); break;
      case 13: g.transform(gx, n[0], n[1], n[2], n[3], n[4], n[5]); break;
      // Saves and restores are picked independently, as are clip pushes and pops below, so a
      // restore may come with nothing saved and a painting may end with some still open.
      case 14: g.state_save(gx); break;
      case 15: g.state_restore(gx); break;
      case 16: g.set_line_width(gx, n[0]); break;
      case 17: g.set_line_join(gx, in.ConsumeIntegral<uint32_t>()), g.set_line_cap(gx, in.ConsumeIntegral<uint32_t>()); break;
      case 18: (in.ConsumeBool() ? g.set_line_color : g.set_fill_color)(gx, color); break;
      case 19: {
        // One colour gives all three: 0xFF102030 shifted by 8 is 0x00FF1020. The numbers beside
        // them are raw, so they can be unordered, negative or NaN.
        trovex_color_stop stops[3] = {{color, n[4]}, {~color, n[5]}, {color >> 8, n[6]}};
        uint32_t count = uint32_t(in.ConsumeIntegralInRange(0, 3));
        switch (in.ConsumeIntegralInRange(0, 3)) {
          case 0: g.set_line_linear_gradient(gx, n[0], n[1], n[2], n[3], maybe(stops), count); break;
          case 1: g.set_fill_linear_gradient(gx, n[0], n[1], n[2], n[3], maybe(stops), count); break;
          case 2: g.set_line_radial_gradient(gx, n[0], n[1], n[2], n[3], maybe(stops), count); break;
          default: g.set_fill_radial_gradient(gx, n[0], n[1], n[2], n[3], maybe(stops), count); break;
        }
        break;
      }
      case 20:
        // Two values and seven pointers need nine numbers and only eight are drawn, so the last
        // pointer reuses n[0].
        g.draw_image(gx, handle(), n[0], n[1], maybe(&n[2]), maybe(&n[3]), maybe(&n[4]), maybe(&n[5]), maybe(&n[6]),
                     maybe(&n[7]), maybe(&n[0]));
        break;
      case 21: (in.ConsumeBool() ? g.world_to_screen : g.screen_to_world)(gx, maybe(&n[0]), maybe(&n[1])); break;
      case 22: g.push_clip_box(gx, n[0], n[1], n[2], n[3], n[4]); break;
      case 23: g.push_clip_path(gx, handle(), n[0]); break;
      case 24: g.pop_clip(gx); break;
      case 25: {
        void* target = nullptr;
        g.graphics_native_target(gx, in.ConsumeIntegral<uint32_t>(), maybe(&target));
        g.surface_noop_69(gx);
        g.unsupported_46(gx);
        break;
      }
      case 26: {
        // Painting another image from inside this painting.
        if (depth < 2) {
          ++depth;
          // May be the image already being painted, or no image at all, as pick() takes from kept
          // handles of all kinds.
          trovex_handle other = pick();
          paint(other, [&](trovex_handle inner) { calls(inner, 16); });
          --depth;
        }
        break;
      }
      default: g.image_clear(handle(), color); break;
    }
  }

  void calls(trovex_handle gx, int most) {
    // A spent FuzzedDataProvider returns the low end of each range, so without the byte check the
    // loop would go on repeating make() up to its limit.
    for (int i = 0; i < most && in.remaining_bytes() > 0; ++i) {
      switch (in.ConsumeIntegralInRange(0, 5)) {
        case 0: make(); break;
        case 1: path_call(); break;
        // A surface kept past its painting is stale for the drawing calls.
        case 2: g.graphics_add_ref(gx), keep(gx); break;
        default: draw_call(in.ConsumeIntegralInRange(0, 7) ? gx : handle()); break;
      }
    }
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Comes before table_calls, which fetches the function table as it is constructed.
  trovex::handle_registry::instance().allocate();
  FuzzedDataProvider in(data, size);
  table_calls t(in);
  trovex_handle target = 0;
  // A plain &target, not maybe(), so that there is an image to paint; keeping it lets the steps
  // release, clear or draw it during its own painting.
  if (t.g.image_create(&target, 256, 256, 1) != 0) return 0;
  t.keep(target);
  t.paint(target, [&](trovex_handle gx) { t.calls(gx, 400); });
  // What the calls still hold goes with the sweep; the next input opens the table again.
  trovex::handle_registry::instance().shutdown_sweep();
  return 0;
}
