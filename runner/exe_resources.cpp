// The resource step: the icon's images become RT_ICON 1 to n and group 107; the version block's
// texts of the "040004b0" table are overwritten in place, each cut to the room its old text had
// (the block's layout never changes), and the block is written back whole.
#include "exe_resources.h"

#include <windows.h>

#include <algorithm>

namespace trovex {

namespace {

struct version_text {
  const char* option;
  const char16_t* key;
};

constexpr version_text version_texts[] = {
    {"productName", u"ProductName"},
    {"productVersion", u"ProductVersion"},
    {"productCopyright", u"LegalCopyright"},
    {"productDescription", u"FileDescription"},
    {"productCompany", u"CompanyName"},
};

// The executable's version block; empty when it has none.
std::vector<uint8_t> read_version_block(const tool::ustring& exe) {
  DWORD size = GetFileVersionInfoSizeW(exe.c_str(), nullptr);
  std::vector<uint8_t> block(size);
  if (size && !GetFileVersionInfoW(exe.c_str(), 0, size, block.data())) block.clear();
  return block;
}

// Overwrites the value's room with the text, cut so that the value keeps its terminator.
void replace_version_text(std::vector<uint8_t>& block, const char16_t* key, tool::wchars text) {
  tool::ustring path(u"\\StringFileInfo\\040004b0\\");
  path += tool::wchars(key);
  LPVOID found = nullptr;
  UINT room = 0;
  if (!VerQueryValueW(block.data(), path.c_str(), &found, &room) || room == 0) return;
  auto* chars = static_cast<char16_t*>(found);
  std::fill_n(chars, room, u'\0');
  std::copy_n(text.start, std::min<size_t>(text.length, room - 1), chars);
}

}  // namespace

bool update_exe_resources(tool::wchars exe_path, const tool::value& options) {
  tool::ustring icon_path = options.get_item_by_name("icofile").get_string();
  if (icon_path.is_empty()) return true;
  tool::mm_file icon_file;
  std::optional<std::vector<icon_image>> icon = open_icon_file(icon_path, icon_file);
  if (!icon) return false;
  std::vector<uint8_t> version = read_version_block(tool::ustring(exe_path));
  if (!version.empty())
    for (const version_text& text : version_texts) {
      tool::value given = options.get_item_by_name(text.option);
      if (given.is_string()) replace_version_text(version, text.key, given.get_chars());
    }
  return write_exe_resources(exe_path, *icon, version);
}

bool write_exe_resources(tool::wchars exe_path, const std::vector<icon_image>& icon, const std::vector<uint8_t>& version) {
  HANDLE update = BeginUpdateResourceW(tool::ustring(exe_path).c_str(), FALSE);
  if (!update) return false;
  bool written = write_icon_resources(update, icon, exe_icon_group) &&
                 (version.empty() ||
                  UpdateResourceW(update, RT_VERSION, MAKEINTRESOURCEW(1), MAKELANGID(LANG_NEUTRAL, SUBLANG_NEUTRAL),
                                  const_cast<uint8_t*>(version.data()), DWORD(version.size())));
  // A refused commit leaves the icon unapplied: it is answered as a failure, not as success.
  return EndUpdateResourceW(update, !written) && written;
}

}  // namespace trovex
