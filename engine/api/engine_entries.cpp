// Engine-level entries without a window: the child window class, the engine's version, and
// resource archives over bytes the host keeps; and the flush of a window's pending updates.
#include <iterator>

#include "api/entry_frame.h"
#include "api/window_entries.h"
#include "platform/windows/application.h"
#include "platform/windows/window_classes.h"
#include "tool/codecs/qar.h"
#include "tool/engine_version.h"

namespace engine_api {

namespace {

// The host's opaque pointer is the qar object itself, so only a pointer from archive_open that has
// not been closed may come here.
tool::qar* archive_of(trovex_archive* a) { return reinterpret_cast<tool::qar*>(a); }

}  // namespace

const char16_t* child_window_class() {
  mswin::application* app = mswin::application::instance();
  // Null until the application object exists and is initialised, so the caller gets no class name
  // before then.
  return app && app->is_initialized() ? mswin::child_class_name : nullptr;
}

uint32_t version_part(uint32_t index) {
  // An index past the last part answers 0, which looks the same as a part that is 0.
  return index < std::size(tool::engine_version_numbers) ? tool::engine_version_numbers[index] : 0;
}

void flush_window_updates(trovex_window window) {
  tool::handle<html::view> v = resolve_window(window);
  // The lambda copies the handle, so the view stays held until the update has run on its thread.
  if (v) v->run_on_ui_thread([v] { v->update(true); });
}

trovex_archive* archive_open(const uint8_t* bytes, uint32_t length) {
  if (!bytes || length == 0) return nullptr;
  // The handle owns the new archive, so both refusals below free it. On success detach passes that
  // reference to the host, and archive_close gives it back.
  tool::handle<tool::qar> a(new tool::qar);
  if (!a->open(tool::bytes(bytes, length)) || a->entry_count() == 0) return nullptr;
  return reinterpret_cast<trovex_archive*>(a.detach());
}

int32_t archive_find_entry(trovex_archive* archive, const char16_t* path, const uint8_t** data, uint32_t* length) {
  if (!archive || !path || !data || !length) return 0;
  tool::bytes item = archive_of(archive)->get(tool::wchars(path));
  // An entry of zero length is answered like a missing one, and the host's two outputs stay as
  // they were.
  if (item.empty()) return 0;
  *data = item.start;
  *length = uint32_t(item.length);
  return 1;
}

int32_t archive_close(trovex_archive* archive) {
  if (!archive) return 0;
  archive_of(archive)->release();
  return 1;
}

}  // namespace engine_api
