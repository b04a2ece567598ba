// Reading and writing clipboard and drag-and-drop blocks. Every read goes through a locked view
// that knows the block's size, so that text without its zero, lists and descriptors cut short
// and DIBs that claim more rows than they hold end at the block instead of past it.
#include "html/view/clipboard_blocks.h"

#include <cstdlib>
#include <cstring>

#include "tool/text/string_convert.h"
#include "tool/url/url.h"

namespace html::clipboard {

namespace {

// Holds the lock for as long as the object lives. When GlobalLock fails, bytes() is null and
// size() is 0, and the destructor then leaves the lock count alone. Pointers into the block must
// not outlive it.
class locked_block {
public:
  explicit locked_block(HGLOBAL block)
      : block_(block), bytes_(static_cast<uint8_t*>(GlobalLock(block))), size_(bytes_ ? GlobalSize(block) : 0) {}
  ~locked_block() {
    if (bytes_) GlobalUnlock(block_);
  }
  locked_block(const locked_block&) = delete;
  locked_block& operator=(const locked_block&) = delete;
  uint8_t* bytes() const { return bytes_; }
  size_t size() const { return size_; }

private:
  HGLOBAL block_;
  uint8_t* bytes_;
  size_t size_;
};

// Returns the block unlocked and owned by the caller, or null. A moveable block of size 0 cannot
// be locked, so an empty request also ends in the free below and gives null.
HGLOBAL filled_block(size_t size, const void* bytes) {
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, size);
  locked_block out(block);
  if (!out.bytes()) {
    if (block) GlobalFree(block);
    return nullptr;
  }
  if (bytes) std::memcpy(out.bytes(), bytes, size);
  return block;
}

uint32_t load_u32(const uint8_t* p) {
  uint32_t v;
  std::memcpy(&v, p, 4);
  return v;
}

// The checked layout of a packed DIB.
struct dib_shape {
  int width = 0, height = 0;  // height negative for top-down rows
  int bits = 0;
  size_t pixels_at = 0;  // where the rows start
  size_t row_bytes = 0;
};

// Answers whether masks, palette and rows lie within the block. The shape counts only after true,
// since the last test comes after it is filled.
bool check_dib(const locked_block& b, dib_shape& shape) {
  if (b.size() < sizeof(BITMAPINFOHEADER)) return false;
  BITMAPINFOHEADER h;
  std::memcpy(&h, b.bytes(), sizeof h);
  if (h.biSize < sizeof h || h.biSize > b.size() || h.biPlanes != 1) return false;
  // INT32_MIN is refused before std::abs, which cannot represent its positive. The side limit also
  // bounds the products below: 16384 by 16384 at 32 bits is 2^30 bytes, which fits a 32-bit
  // size_t.
  if (h.biWidth <= 0 || h.biWidth > max_picture_side || h.biHeight == 0 || h.biHeight == INT32_MIN ||
      std::abs(h.biHeight) > max_picture_side)
    return false;
  int bits = h.biBitCount;
  if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32) return false;
  if (h.biCompression != BI_RGB && !(h.biCompression == BI_BITFIELDS && (bits == 16 || bits == 32))) return false;
  size_t at = h.biSize;
  // A plain BITMAPINFOHEADER is followed by three 4-byte colour masks; longer headers contain
  // theirs.
  if (h.biCompression == BI_BITFIELDS && h.biSize == sizeof h) at += 12;
  if (bits <= 8) {
    // Bounding the count keeps a huge biClrUsed from overflowing the offset. Zero means the full
    // palette, so 8 bits take 256 entries, 1024 bytes.
    if (h.biClrUsed > (1u << bits)) return false;
    at += size_t(h.biClrUsed ? h.biClrUsed : 1u << bits) * 4;
  }
  shape.width = h.biWidth;
  shape.height = h.biHeight;
  shape.bits = bits;
  shape.pixels_at = at;
  // Rows are padded to 4 bytes: 3 pixels of 24 bits are 72 bits, (72 + 31) / 32 = 3 words, 12
  // bytes.
  shape.row_bytes = (size_t(h.biWidth) * size_t(bits) + 31) / 32 * 4;
  // The first test must come first, or b.size() - at would wrap around.
  return at <= b.size() && shape.row_bytes * size_t(std::abs(h.biHeight)) <= b.size() - at;
}

// The alpha is the top byte, and each colour is scaled by it with rounding: 200 at alpha 128 gives
// (25600 + 127) / 255 = 100.
gool::argb premultiplied(uint32_t bgra) {
  uint32_t a = bgra >> 24;
  if (a == 255) return bgra;
  auto scale = [a](uint32_t c) { return (c * a + 127) / 255; };
  return a << 24 | scale(bgra >> 16 & 0xFF) << 16 | scale(bgra >> 8 & 0xFF) << 8 | scale(bgra & 0xFF);
}

// 32-bit rows copied; a DIB whose alpha bytes are all zero has none and is opaque.
tool::handle<gool::bitmap> copy_dib32(const locked_block& b, const dib_shape& s) {
  int rows = std::abs(s.height);
  const uint8_t* pixels = b.bytes() + s.pixels_at;
  bool alpha = false;
  // Looks at the fourth byte of each pixel and stops at the first that is not zero; 32-bit rows
  // have no padding to skip.
  for (size_t i = 3; i < s.row_bytes * size_t(rows) && !alpha; i += 4) alpha = pixels[i] != 0;
  tool::handle<gool::bitmap> out(new gool::bitmap(gool::size{s.width, rows}, alpha, true));
  tool::tslice<gool::argb> px = out->pixels_for_write();
  if (px.length != size_t(s.width) * size_t(rows)) return nullptr;
  for (int y = 0; y < rows; ++y) {
    // A positive height stores the bottom row first: with 3 rows, y 0 reads stored row 2.
    const uint8_t* row = pixels + size_t(s.height < 0 ? y : rows - 1 - y) * s.row_bytes;
    for (int x = 0; x < s.width; ++x) {
      uint32_t word = load_u32(row + size_t(x) * 4);
      px[size_t(y) * size_t(s.width) + size_t(x)] = alpha ? premultiplied(word) : (word | 0xFF000000u);
    }
  }
  return out;
}

// GDI converts the palette, the masks and the row order into a 32-bit section. It reads the pixels
// by the block's own header, so check_dib must have accepted that first.
tool::handle<gool::bitmap> draw_dib(const locked_block& b, const dib_shape& s) {
  int rows = std::abs(s.height);
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = s.width;
  info.bmiHeader.biHeight = -rows;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  void* bits = nullptr;
  HBITMAP section = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (!section) return nullptr;
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, section);
  int drawn = StretchDIBits(dc, 0, 0, s.width, rows, 0, 0, s.width, rows, b.bytes() + s.pixels_at,
                            reinterpret_cast<const BITMAPINFO*>(b.bytes()), DIB_RGB_COLORS, SRCCOPY);
  // A bitmap still selected into a DC cannot be deleted, so the old one goes back first.
  SelectObject(dc, old);
  DeleteDC(dc);
  tool::handle<gool::bitmap> out = drawn ? new gool::bitmap(section, false) : nullptr;
  DeleteObject(section);
  return out;
}

}  // namespace

bool read_wide_block(HGLOBAL block, tool::ustring& out) {
  locked_block b(block);
  if (!b.bytes()) return false;
  const auto* text = reinterpret_cast<const char16_t*>(b.bytes());
  // An odd last byte is dropped: 7 bytes hold 3 units.
  size_t units = b.size() / sizeof(char16_t), n = 0;
  while (n < units && text[n]) ++n;
  out = tool::ustring(text, n);
  return true;
}

bool read_narrow_block(HGLOBAL block, tool::array<uint8_t>& out) {
  locked_block b(block);
  if (!b.bytes()) return false;
  out.assign(tool::bytes(b.bytes(), strnlen(reinterpret_cast<const char*>(b.bytes()), b.size())));
  return true;
}

// Takes the whole block, which GlobalSize may report larger than the writer asked for, so extra
// bytes can follow the data.
bool read_bytes_block(HGLOBAL block, tool::array<uint8_t>& out) {
  locked_block b(block);
  if (!b.bytes()) return false;
  out.assign(tool::bytes(b.bytes(), b.size()));
  return true;
}

tool::array<tool::ustring> read_file_list(HGLOBAL drop) {
  tool::array<tool::ustring> paths;
  auto h = static_cast<HDROP>(drop);
  UINT count = DragQueryFileW(h, 0xFFFFFFFF, nullptr, 0);
  for (UINT i = 0; i < count; ++i) {
    // This length leaves out the closing zero, for which the buffer gets one more unit.
    UINT length = DragQueryFileW(h, i, nullptr, 0);
    tool::array<char16_t> name(length + 1);
    UINT got = DragQueryFileW(h, i, name.data(), length + 1);
    if (got) paths.push(tool::ustring(name.data(), got));
  }
  return paths;
}

tool::ustring read_descriptor_name(HGLOBAL block) {
  locked_block b(block);
  // The size test comes before load_u32 and also keeps the subtraction below from wrapping.
  if (!b.bytes() || b.size() < descriptor_name_offset || load_u32(b.bytes()) == 0) return {};
  const uint8_t* name = b.bytes() + descriptor_name_offset;
  // A full descriptor of 596 bytes gives (596 - 76) / 2 = 260 units, the whole name field.
  size_t units = std::min((b.size() - descriptor_name_offset) / 2, descriptor_name_chars), n = 0;
  tool::ustring out;
  for (; n < units; ++n) {
    char16_t c = char16_t(name[n * 2] | name[n * 2 + 1] << 8);
    if (!c) break;
    out.append(c);
  }
  return out;
}

tool::handle<gool::bitmap> read_dib(HGLOBAL block) {
  locked_block b(block);
  dib_shape shape;
  if (!b.bytes() || !check_dib(b, shape)) return nullptr;
  BITMAPINFOHEADER h;
  std::memcpy(&h, b.bytes(), sizeof h);
  // Only plain 32-bit pixels are copied, which keeps their alpha; a 32-bit DIB with masks may
  // order its channels otherwise and goes to GDI.
  if (shape.bits == 32 && h.biCompression == BI_RGB) return copy_dib32(b, shape);
  return draw_dib(b, shape);
}

HGLOBAL bytes_block(tool::bytes bytes) { return filled_block(bytes.length, bytes.start); }

HGLOBAL wide_text_block(tool::wchars text) {
  HGLOBAL block = filled_block((text.length + 1) * sizeof(char16_t), nullptr);
  locked_block out(block);
  // An empty text has no units to copy (and may have no address).
  if (out.bytes() && text.length) std::memcpy(out.bytes(), text.start, text.length * sizeof(char16_t));
  return block;
}

HGLOBAL ansi_text_block(tool::wchars text) {
  tool::string ansi;
  tool::wide_to_ansi(ansi, text);
  return filled_block(ansi.length() + 1, ansi.c_str());
}

HGLOBAL file_list_block(tool::slice<tool::ustring> paths) {
  tool::array<char16_t> names;
  for (const tool::ustring& p : paths) {
    tool::ustring path = tool::url::to_file_path_w(p.to_slice());
    for (char16_t c : path.to_slice()) names.push(c == u'/' ? u'\\' : c);
    names.push(0);
  }
  // Each path has its own zero and this one ends the list: two paths of 4 units take 4 + 1 + 4 + 1
  // + 1 = 11.
  names.push(0);
  DROPFILES header{};
  header.pFiles = sizeof header;
  header.fWide = TRUE;
  HGLOBAL block = filled_block(sizeof header + names.length() * sizeof(char16_t), nullptr);
  locked_block out(block);
  if (!out.bytes()) return block;
  std::memcpy(out.bytes(), &header, sizeof header);
  std::memcpy(out.bytes() + sizeof header, names.data(), names.length() * sizeof(char16_t));
  return block;
}

HGLOBAL file_descriptor_block(tool::wchars name) {
  HGLOBAL block = filled_block(file_group_descriptor_size, nullptr);
  locked_block out(block);
  if (!out.bytes()) return block;
  uint32_t one = 1;
  std::memcpy(out.bytes(), &one, 4);
  size_t n = std::min(name.length, descriptor_name_chars - 1);
  std::memcpy(out.bytes() + descriptor_name_offset, name.start, n * sizeof(char16_t));
  return block;
}

HGLOBAL bitmap_to_dib(gool::bitmap& bitmap) {
  int w = bitmap.width(), h = bitmap.height();
  if (w <= 0 || h <= 0 || w > max_picture_side || h > max_picture_side) return nullptr;
  tool::slice<gool::argb> px = bitmap.pixels();
  if (px.length != size_t(w) * size_t(h)) return nullptr;
  BITMAPINFOHEADER header{};
  header.biSize = sizeof header;
  header.biWidth = w;
  // Negative for top-down rows, so the pixels go out in the order they are stored.
  header.biHeight = -h;
  header.biPlanes = 1;
  header.biBitCount = 32;
  header.biCompression = BI_RGB;
  header.biSizeImage = DWORD(px.length * 4);
  // 96 pixels an inch.
  header.biXPelsPerMeter = header.biYPelsPerMeter = 3780;
  HGLOBAL block = filled_block(sizeof header + px.length * 4, nullptr);
  locked_block out(block);
  if (!out.bytes()) return block;
  std::memcpy(out.bytes(), &header, sizeof header);
  uint8_t* at = out.bytes() + sizeof header;
  for (gool::argb p : px) {
    uint32_t a = p >> 24;
    // Undoes the premultiplying with rounding: 100 at alpha 128 gives (25500 + 64) / 128 = 199.
    // Alpha 0 would divide by zero and gives 0, and a colour above its alpha is held at 255.
    auto straight = [a](uint32_t c) { return a ? std::min<uint32_t>(255, (c * 255 + a / 2) / a) : 0; };
    uint32_t word = a == 255 ? p : a << 24 | straight(p >> 16 & 0xFF) << 16 | straight(p >> 8 & 0xFF) << 8 | straight(p & 0xFF);
    std::memcpy(at, &word, 4);
    at += 4;
  }
  return block;
}

}  // namespace html::clipboard
