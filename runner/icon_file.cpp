// Reading icon files and writing their images as executable resources.
#include "icon_file.h"

#include <algorithm>

#include "tool/codecs/byte_order.h"

namespace trovex {

namespace {

constexpr size_t icon_header = 6;
constexpr size_t icon_entry = 16;
// A group entry is a file entry whose four-byte file offset gives way to a two-byte resource
// number: 16 - 4 + 2 = 14.
constexpr size_t group_entry = 14;

// The 16 bytes at entry must already be known to lie inside the file; only the image range they
// name is checked here. The image's data points into the file's bytes, which must outlive it.
icon_image read_entry(tool::bytes file, const uint8_t* entry) {
  icon_image image;
  image.width = entry[0];
  image.height = entry[1];
  image.colors = entry[2];
  image.planes = tool::load_le16(entry + 4);
  image.bit_count = tool::load_le16(entry + 6);
  // The data range is cut to the file: a start past its end gives an empty image.
  size_t start = std::min<size_t>(tool::load_le32(entry + 12), file.length);
  // In a file of 1000 bytes, an entry with offset 900 and size 300 gives start 900 and end 1000,
  // so 100 bytes are kept.
  size_t end = std::min<size_t>(start + tool::load_le32(entry + 8), file.length);
  image.data = tool::bytes(file.start + start, end - start);
  return image;
}

void put16(std::vector<uint8_t>& out, uint16_t v) {
  out.push_back(uint8_t(v));
  out.push_back(uint8_t(v >> 8));
}

std::vector<uint8_t> group_of(const std::vector<icon_image>& images) {
  std::vector<uint8_t> group;
  group.reserve(icon_header + group_entry * images.size());
  put16(group, 0);
  put16(group, 1);
  put16(group, uint16_t(images.size()));
  for (size_t i = 0; i < images.size(); ++i) {
    const icon_image& image = images[i];
    group.insert(group.end(), {image.width, image.height, image.colors, 0});
    put16(group, image.planes);
    put16(group, image.bit_count);
    // the size of the image as stored, which a damaged file's directory may overstate
    auto size = uint32_t(image.data.length);
    // put16 writes the low byte first, so the low half must go before the high half: 0x00012345 is
    // stored as 45 23 01 00.
    put16(group, uint16_t(size));
    put16(group, uint16_t(size >> 16));
    // The number must match the one write_icon_resources stores the image under, which is also its
    // index plus one.
    put16(group, uint16_t(i + 1));
  }
  return group;
}

}  // namespace

std::optional<std::vector<icon_image>> read_icon_file(tool::bytes file) {
  if (file.length < icon_header) return std::nullopt;
  size_t count = tool::load_le16(file.start + 4);
  if (tool::load_le16(file.start) != 0 || tool::load_le16(file.start + 2) != 1 || count == 0) return std::nullopt;
  // read_entry relies on this check. Two images need 6 + 16 * 2 = 38 bytes before any image data.
  if (file.length < icon_header + icon_entry * count) return std::nullopt;
  std::vector<icon_image> images;
  images.reserve(count);
  for (size_t i = 0; i < count; ++i) images.push_back(read_entry(file, file.start + icon_header + icon_entry * i));
  return images;
}

std::optional<std::vector<icon_image>> open_icon_file(tool::wchars path, tool::mm_file& file) {
  const uint8_t* bytes = file.open(path);
  if (!bytes) return std::nullopt;
  return read_icon_file(tool::bytes(bytes, file.size));
}

bool write_icon_resources(HANDLE update, const std::vector<icon_image>& images, uint16_t group) {
  for (size_t i = 0; i < images.size(); ++i) {
    const icon_image& image = images[i];
    if (!UpdateResourceW(update, RT_ICON, MAKEINTRESOURCEW(i + 1), MAKELANGID(LANG_NEUTRAL, SUBLANG_NEUTRAL),
                         const_cast<uint8_t*>(image.data.start), DWORD(image.data.length)))
      return false;
  }
  // The group is written only after every image it lists was accepted. A refusal on the way leaves
  // a partly filled update, which the caller has to discard.
  std::vector<uint8_t> directory = group_of(images);
  return UpdateResourceW(update, RT_GROUP_ICON, MAKEINTRESOURCEW(group), MAKELANGID(LANG_NEUTRAL, SUBLANG_NEUTRAL),
                         directory.data(), DWORD(directory.size()));
}

}  // namespace trovex
