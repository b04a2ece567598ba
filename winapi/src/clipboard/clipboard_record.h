// The process's clipboard: which thread has it open, its owner, the formats set on it and
// those made from them on request, its sequence number, and what crossed to and from the
// desktop's clipboard. Every function of the facility works under the record's lock.
#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "windef.h"

namespace winapi::clipboard {

struct clip_entry {
  UINT format = 0;
  HANDLE data = nullptr;
  // Made from a set format when first asked for.
  bool made = false;
};

struct clipboard_record {
  std::mutex lock;
  DWORD open_thread = 0;
  HWND open_window = nullptr;
  HWND owner = nullptr;
  std::vector<clip_entry> entries;
  DWORD sequence = 1;
  // Text was set since the clipboard was opened: it goes to the desktop at the close.
  bool text_set = false;
  // The desktop's text as last read, and the text this process last gave it (UTF-8).
  std::string desktop_seen, desktop_written;
};

clipboard_record& record();

// Frees a handle the clipboard owns: a bitmap for CF_BITMAP, global memory otherwise.
void free_clip_data(UINT format, HANDLE data);
// Frees every entry and raises the sequence number.
void clear_entries(clipboard_record& r);
bool opened_here(const clipboard_record& r);

// The formats in order: those set, then those that can be made from them.
std::vector<UINT> listed_formats(const clipboard_record& r);
// The format's handle, made from another format when it is not set; null when neither.
HANDLE data_of(clipboard_record& r, UINT format);
// The handle made for the format from the entries, or null (made_formats.cpp).
HANDLE make_format(const clipboard_record& r, UINT format);
// The formats that make_format can make from a set format.
std::vector<UINT> formats_made_from(UINT format);

// With a desktop clipboard (the sdl display): its text replaces the content when another
// program changed it; the text set here goes to it (desktop_text.cpp).
void follow_desktop(clipboard_record& r);
void give_text_to_desktop(clipboard_record& r);

}  // namespace winapi::clipboard
