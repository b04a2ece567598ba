// The clipboard record, its entries and the formats listed from them.
#include "clipboard/clipboard_record.h"

#include <algorithm>

#include "processthreadsapi.h"
#include "winbase.h"
#include "wingdi.h"
#include "winuser.h"

namespace winapi::clipboard {

// Holds the one clipboard record, frees the handles its entries own, and answers requests for a
// format from the entries or by making it from a set one. Callers hold the record's lock, as
// nothing here takes it.
clipboard_record& record() {
  // Never deleted, so it stays usable while the process exits.
  static clipboard_record* r = new clipboard_record;
  return *r;
}

void free_clip_data(UINT format, HANDLE data) {
  if (!data) return;
  if (format == CF_BITMAP)
    DeleteObject(data);
  else
    GlobalFree(data);
}

void clear_entries(clipboard_record& r) {
  for (const clip_entry& e : r.entries) free_clip_data(e.format, e.data);
  r.entries.clear();
  ++r.sequence;
}

bool opened_here(const clipboard_record& r) { return r.open_thread != 0 && r.open_thread == GetCurrentThreadId(); }

std::vector<UINT> listed_formats(const clipboard_record& r) {
  std::vector<UINT> out;
  for (const clip_entry& e : r.entries)
    if (!e.made) out.push_back(e.format);
  // Fixed before appending, so made formats are not expanded in turn: CF_DIB adds CF_BITMAP and
  // stops.
  size_t set = out.size();
  for (size_t i = 0; i < set; ++i)
    for (UINT made : formats_made_from(out[i]))
      if (std::find(out.begin(), out.end(), made) == out.end()) out.push_back(made);
  return out;
}

HANDLE data_of(clipboard_record& r, UINT format) {
  for (const clip_entry& e : r.entries)
    if (e.format == format) return e.data;
  std::vector<UINT> listed = listed_formats(r);
  if (std::find(listed.begin(), listed.end(), format) == listed.end()) return nullptr;
  HANDLE made = make_format(r, format);
  // Kept as an entry, so a second request gets the same handle and clear_entries frees it; the
  // sequence number stays, as nothing new was set.
  if (made) r.entries.push_back(clip_entry{format, made, true});
  return made;
}

}  // namespace winapi::clipboard
