// Fuzzes painting: the input's bytes generate a document of nested boxes, lists and text whose
// painted properties (radii, border and outline widths, gradients, shadows, filters, transforms,
// opacity, list types and numbers, scrolling) take values of any size and sign. The document is
// laid out and painted into a 256 x 256 bitmap twice, the second time after a scroll.
#include <cstdint>
#include <iterator>
#include <string>

#include "fuzz_document.h"
#include "gool/bitmap.h"
#include "html/dom/element.h"
#include "platform/windows/application.h"
#include "platform/windows/d2d/text_analysis.h"

namespace {

// Writes an HTML document with inline styles from the input, then lays it out and paints it. Small
// generators for numbers, lengths, colors, gradients, filters and transforms feed the declaration
// builder, and the markup builder puts those declarations on each element. All of them read from
// the same fuzz_bytes, so each draw shifts what the later ones see, and the scroll points come
// from whatever the markup left over. Nothing is compared: a run only has to get through layout
// and both paints.
constexpr int paint_fuzz_side = 256;

// Text shaped by the Direct2D back end, as a window's is.
class paint_fuzz_view : public fuzz_document_view {
public:
  bool analyze_text_flow(html::element* block, html::tflow::text_flow& flow, tool::slice<html::node_handle> nodes) override {
    return d2d::analyze_text_flow(this, block, flow, nodes);
  }
};

// A number from one of several magnitudes, either sign.
std::string paint_fuzz_number(fuzz_bytes& in) {
  static const int64_t scales[] = {0, 1, 4, 30, 200, 5000, 100000, 40000000, 3000000000LL};
  // The added 1 makes the scale itself reachable and keeps the divisor above zero: 1000 at scale
  // 200 gives 1000 % 201 = 196.
  int64_t n = int64_t(in.half()) % (scales[in.small(int(std::size(scales)))] + 1);
  if (in.byte() & 1) n = -n;
  std::string out = std::to_string(n);
  // The fraction is joined on as text after the sign is set, so -196 and 7 read as -196.7.
  if (in.byte() & 1) out += "." + std::to_string(in.small(10));
  return out;
}

// A draw of 0 out of 4 gives a percentage, even for properties that take only lengths.
std::string paint_fuzz_px(fuzz_bytes& in) { return paint_fuzz_number(in) + (in.small(4) == 0 ? "%" : "px"); }

std::string paint_fuzz_color(fuzz_bytes& in) {
  static const char* const names[] = {"red", "blue", "transparent", "#0f08", "rgba(0,128,0,0.5)", "black", "currentcolor"};
  return names[in.small(int(std::size(names)))];
}

// Makes two or three color stops, the last without a position. Positions are independent draws, so
// a later stop may lie before an earlier one, as in "red 200px, blue -30px, black".
std::string paint_fuzz_gradient(fuzz_bytes& in) {
  std::string stops = paint_fuzz_color(in) + " " + paint_fuzz_px(in) + ", " + paint_fuzz_color(in);
  if (in.byte() & 1) stops += " " + paint_fuzz_px(in) + ", " + paint_fuzz_color(in);
  switch (in.small(3)) {
    case 0: return "linear-gradient(" + paint_fuzz_number(in) + "deg, " + stops + ")";
    case 1: return "radial-gradient(" + stops + ")";
    default: return "repeating-linear-gradient(" + stops + ")";
  }
}

std::string paint_fuzz_filter(fuzz_bytes& in) {
  switch (in.small(8)) {
    case 0: return "blur(" + paint_fuzz_px(in) + ")";
    case 1: return "drop-shadow(" + paint_fuzz_px(in) + " " + paint_fuzz_px(in) + " " + paint_fuzz_px(in) + " " + paint_fuzz_color(in) + ")";
    case 2: return "opacity(" + paint_fuzz_number(in) + ")";
    case 3: return "brightness(" + paint_fuzz_number(in) + ")";
    case 4: return "grayscale(" + paint_fuzz_number(in) + ")";
    case 5: return "hue-rotate(" + paint_fuzz_number(in) + "deg)";
    case 6: return "contrast(" + paint_fuzz_number(in) + "%)";
    // The empty argument list tests a filter function with its amount left out.
    default: return "saturate()";
  }
}

// The numbers may be zero or negative, so scale and matrix can collapse the element to nothing or
// mirror it.
std::string paint_fuzz_transform(fuzz_bytes& in) {
  switch (in.small(6)) {
    case 0: return "scale(" + paint_fuzz_number(in) + ")";
    case 1: return "rotate(" + paint_fuzz_number(in) + "deg)";
    case 2: return "translate(" + paint_fuzz_px(in) + "," + paint_fuzz_px(in) + ")";
    case 3: return "skew(" + paint_fuzz_number(in) + "deg," + paint_fuzz_number(in) + "deg)";
    case 4: return "scale(" + paint_fuzz_number(in) + "," + paint_fuzz_number(in) + ") rotate(45deg)";
    default: {
      std::string m = "matrix(";
      // A comma follows the first five numbers and the bracket closes after the sixth.
      for (int i = 0; i < 6; ++i) m += paint_fuzz_number(in) + (i < 5 ? "," : ")");
      return m;
    }
  }
}

// One declaration of a painted property.
std::string paint_fuzz_declaration(fuzz_bytes& in) {
  static const char* const borders[] = {"solid", "dotted", "dashed", "double", "none"};
  static const char* const lists[] = {"decimal", "lower-roman", "upper-alpha", "disc", "square", "none", "upper-roman"};
  static const char* const overflows[] = {"hidden", "scroll", "auto", "scroll-indicator", "visible"};
  // One draw may return several declarations joined by semicolons. None of the texts contains a
  // single quote, which would end the style attribute they are placed in.
  switch (in.small(18)) {
    case 0: return "border-radius:" + paint_fuzz_px(in) + " " + paint_fuzz_px(in);
    case 1: return "border-top-left-radius:" + paint_fuzz_px(in);
    case 2: return "border:" + paint_fuzz_px(in) + " " + borders[in.small(int(std::size(borders)))] + " " + paint_fuzz_color(in);
    case 3: return "border-left-color:" + paint_fuzz_color(in) + ";border-right-width:" + paint_fuzz_px(in);
    case 4: return "background:" + paint_fuzz_color(in);
    case 5: return "background-image:" + paint_fuzz_gradient(in);
    case 6:
      // The std::string is needed because two character pointers can't be added.
      return std::string("box-shadow:") + (in.byte() & 1 ? "inset " : "") + paint_fuzz_px(in) + " " + paint_fuzz_px(in) +
             " " + paint_fuzz_px(in) + " " + paint_fuzz_px(in) + " " + paint_fuzz_color(in);
    case 7: return "filter:" + paint_fuzz_filter(in) + (in.byte() & 1 ? " " + paint_fuzz_filter(in) : "");
    case 8: return "transform:" + paint_fuzz_transform(in);
    case 9: return "opacity:" + paint_fuzz_number(in);
    case 10:
      return "outline:" + paint_fuzz_px(in) + " " + borders[in.small(int(std::size(borders)))] + " " + paint_fuzz_color(in) +
             ";outline-offset:" + paint_fuzz_px(in);
    case 11: return std::string("list-style-type:") + lists[in.small(int(std::size(lists)))];
    case 12: return "width:" + paint_fuzz_px(in);
    case 13: return "height:" + paint_fuzz_px(in);
    case 14: return std::string("overflow:") + overflows[in.small(int(std::size(overflows)))];
    case 15: return "position:absolute;left:" + paint_fuzz_px(in) + ";top:" + paint_fuzz_px(in) + ";z-index:" + paint_fuzz_number(in);
    case 16: return "margin:" + paint_fuzz_px(in) + ";padding:" + paint_fuzz_px(in);
    // The ellipsis shows only where overflow is clipped too, which takes a separate draw of the
    // overflow case on the same element.
    default: return "color:" + paint_fuzz_color(in) + ";text-overflow:ellipsis;white-space:nowrap";
  }
}

// Up to 40 elements nested as the bytes say, each with a few painted declarations.
std::string paint_fuzz_markup(fuzz_bytes& in) {
  static const char* const tags[] = {"div", "ol", "li", "ul", "span", "p"};
  std::string out = "<html><body style='margin:0'>";
  std::string open;  // the first letter of each open tag
  for (int n = 0; n < 40 && in.more(); ++n) {
    // One byte decides the whole shape. For example 0x4D (77) has low bits 1, so it opens a tag;
    // 77 >> 2 is 19 and 19 % 6 is 1, an "ol"; bit 0x40 is set, so it gets a start number.
    uint8_t shape = in.byte();
    // With nothing open there is nothing to close, so such a byte opens an element instead. A
    // close also counts toward the limit of 40.
    if ((shape & 3) == 0 && !open.empty()) {
      out += open.back() == 'o' ? "</ol>" : open.back() == 'u' ? "</ul>" : "</div>";
      open.pop_back();
      continue;
    }
    std::string tag = tags[(shape >> 2) % std::size(tags)];
    out += "<" + tag + " style='";
    // The loop runs down to and including 0, so a draw of 0 to 3 gives 1 to 4 declarations. Later
    // ones may override earlier ones.
    for (int d = in.small(4); d >= 0; --d) out += paint_fuzz_declaration(in) + ";";
    out += "'";
    if (tag == "ol" && (shape & 0x40)) out += " start=" + paint_fuzz_number(in);
    if (tag == "li" && (shape & 0x40)) out += " value=" + paint_fuzz_number(in);
    out += ">";
    // These three hold only text and are closed at once. Only div, ol and ul go on the open stack,
    // which is why the closing code knows just three letters.
    if (tag == "li" || tag == "p" || tag == "span") {
      out += shape & 0x80 ? "Painted text" : "x";
      out += "</" + tag + ">";
    } else {
      open += tag == "ol" ? 'o' : tag == "ul" ? 'u' : 'd';
    }
  }
  // Tags still open here are left for the HTML parser to close.
  return out + "</body></html>";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  mswin::application* app = mswin::application::instance();
  // Painting needs the application to create its graphics, so without one the input is skipped.
  if (!app) return 0;
  fuzz_bytes in{data, size};
  std::string markup = paint_fuzz_markup(in);
  // The view is created here and handed to the page, which is then asked for it. The page needs
  // this type so that text is shaped by Direct2D.
  fuzz_document page(reinterpret_cast<const uint8_t*>(markup.data()), markup.size(), new paint_fuzz_view());
  fuzz_document_view* v = page.view.ptr();
  html::document* doc = page.doc.ptr();
  // The view's size is set first, since the layout below takes it and it matches the bitmap.
  v->client_size = {paint_fuzz_side, paint_fuzz_side};
  doc->layout_as_root(v, v->client_size);
  tool::handle<gool::bitmap> target(new gool::bitmap({paint_fuzz_side, paint_fuzz_side}, true, true));
  for (int pass = 0; pass < 2; ++pass) {
    // The graphics object lives only for this statement, so it is released before anything
    // scrolls. If none can be made, painting is skipped but the scroll still happens.
    if (tool::handle<gool::graphics> g = app->create_bits_graphics(target.ptr(), 0xFFFFFFFF))
      doc->draw(v, g.ptr(), doc->get_position_in_view(v), true);
    // Everything that scrolls moves to a point the remaining bytes pick, then paints again.
    html::element_list elements;
    page.collect(elements);
    // One point serves all elements in a pass. It isn't limited to their content, so the scroll
    // calls also meet positions far past the end.
    int y = int(in.half()), x = int(in.half());
    for (const html::element_handle& e : elements)
      if (e->has_vertical_scrollbar(v) || e->has_horizontal_scrollbar(v)) e->scroll_y_to(v, y, false), e->scroll_x_to(v, x, false);
  }
  // The document is disposed while the page still holds its view, which the call needs.
  doc->dispose_node(v);
  return 0;
}
