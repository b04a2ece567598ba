// The drop SDL reported, as another program's drag: a file list as DROPFILES with wide names,
// the texts one after the other as Unicode text; copying is the one effect offered.
#include "display/sdl_drops.h"

#include <cstring>

#include "base/text.h"
#include "ole/offered_data.h"
#include "shellapi.h"
#include "user/cursor_position.h"

namespace winapi::display {

namespace {

std::vector<uint8_t> file_list_bytes(const std::vector<std::string>& files) {
  DROPFILES header{};
  header.pFiles = sizeof header;
  header.fWide = TRUE;
  std::u16string names;
  for (const std::string& f : files) {
    names += to_utf16(f);
    names.push_back(0);
  }
  names.push_back(0);
  std::vector<uint8_t> out(sizeof header + names.size() * sizeof(char16_t));
  std::memcpy(out.data(), &header, sizeof header);
  std::memcpy(out.data() + sizeof header, names.data(), names.size() * sizeof(char16_t));
  return out;
}

}  // namespace

void sdl_drops::complete() {
  std::vector<ole::offered_format> formats;
  if (!files_.empty()) formats.push_back({CF_HDROP, file_list_bytes(files_)});
  if (!texts_.empty()) {
    std::u16string text;
    for (const std::string& t : texts_) text += to_utf16(t);
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.c_str());
    formats.push_back({CF_UNICODETEXT, std::vector<uint8_t>(bytes, bytes + (text.size() + 1) * sizeof(char16_t))});
  }
  files_.clear();
  texts_.clear();
  if (formats.empty()) return;
  IDataObject* data = ole::make_offered_data(std::move(formats));
  ole::drop_from_outside(data, user::cursor_position(), DROPEFFECT_COPY);
  data->Release();
}

}  // namespace winapi::display
