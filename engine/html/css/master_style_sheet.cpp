// The master document: built under tool::global_lock and then html::registry_lock (the order
// the registries require), never changed once it is published but for the fonts and renderings
// an application made for it, which that application's release drops with the master. Extending copies the rule and
// definition tables of the current master (sharing their entries) into a new document, parses
// the host's text there and publishes the new master. A read ahead builds the built-in master
// in a document of its own without the locks (the parse takes the registries' lock for each
// name, as every document's sheets do) and publishes it under them.
#include "html/css/master_style_sheet.h"

#include <atomic>
#include <cstring>
#include <mutex>
#include <utility>

#include "html/css/css_parser.h"
#include "html/css/keyframes.h"
#include "html/css/mixin.h"
#include "html/css/style_bag.h"
#include "html/css/style_def.h"
#include "html/dom/document.h"
#include "html/markup/registry_lock.h"
#include "html/markup/tags.h"
#include "tool/codecs/builtin_archive.h"
#include "tool/global_lock.h"
#include "tool/lock.h"

namespace html {

namespace {

constexpr const char16_t* master_sheet_name = u"ux-master.css";
constexpr const char* builtin_url = "trovex:ux-master.css";
constexpr const char* host_url = "trovex:master.css";

// One reference each, let go of by the start-up table at exit (no destructor runs for them).
// The built-in sheet is parsed once for the process: a master released with its application is
// made again from that parse.
constinit document* held_master = nullptr;
constinit document* builtin_master = nullptr;
// Whether the built-in parse is kept, for the question a read ahead asks without the locks.
constinit std::atomic<bool> builtin_parsed{false};

void keep_master(document*& slot, document* d) {
  if (d) d->add_ref();
  if (document* old = std::exchange(slot, d)) old->release();
}

void publish(document* d) { keep_master(held_master, d); }

void keep_builtin(document* d) {
  keep_master(builtin_master, d);
  builtin_parsed.store(d != nullptr, std::memory_order_release);
}

tool::handle<document> new_master_document(const char* url) {
  tool::ustring wide = tool::ustring::construct_utf8(tool::bytes(reinterpret_cast<const uint8_t*>(url), strlen(url)));
  tool::handle<document> d = new document(wide, uint32_t(tag::id_html));
  d->is_master = true;
  return d;
}

void parse_into(document& d, tool::bytes utf8, const char* url) {
  css_parser p(tool::string(" "), utf8, &d, tool::string(url), 1);
  parse_style_sheet(p, tool::wchars(), false, nullptr);
}

tool::handle<document> read_builtin_master() {
  tool::handle<document> d = new_master_document(builtin_url);
  tool::bytes sheet = tool::builtin_resource(master_sheet_name);
  if (sheet.length) parse_into(*d, sheet, builtin_url);
  return d;
}

// Under both locks: the master, built from the built-in sheet when there is none yet.
document* current_master() {
  if (!held_master) {
    if (!builtin_master) keep_builtin(read_builtin_master().ptr());
    publish(builtin_master);
  }
  return held_master;
}

enum read_ahead_state : int { no_read_ahead, read_queued, reading_ahead };
constinit std::atomic<int> read_ahead{no_read_ahead};
// Held by the worker from before it claims the read until the master is published.
constinit std::mutex reading_ahead_lock;
constinit thread_local bool reading_here = false;

// Called before the locks: a queued read is taken over (the caller builds the master as it
// would without one), a read under way is waited for.
void settle_read_ahead() {
  if (reading_here || read_ahead.load(std::memory_order_acquire) == no_read_ahead) return;
  int queued = read_queued;
  if (read_ahead.compare_exchange_strong(queued, no_read_ahead)) return;
  std::lock_guard<std::mutex> finished(reading_ahead_lock);
}

struct read_ahead_settler {
  ~read_ahead_settler() { settle_read_ahead(); }
};

// Style sets pool styles of their own, and may hold sets in turn.
void drop_pooled_fonts_of_sets(style_bag& bag) {
  for (const tool::handle<style_bag>& set : bag.style_sets().values()) {
    if (!set) continue;
    set->drop_pooled_fonts();
    drop_pooled_fonts_of_sets(*set);
  }
}

}  // namespace

tool::handle<style_bag> get_master_style_bag() {
  settle_read_ahead();
  tool::auto_lock global(tool::global_lock());
  tool::auto_lock registries(registry_lock());
  return tool::handle<style_bag>(&current_master()->get_style_bag());
}

tool::handle<document> get_master_document() {
  settle_read_ahead();
  tool::auto_lock global(tool::global_lock());
  tool::auto_lock registries(registry_lock());
  return tool::handle<document>(current_master());
}

void load_master_styles(tool::bytes utf8, bool append) {
  settle_read_ahead();
  tool::auto_lock global(tool::global_lock());
  tool::auto_lock registries(registry_lock());
  tool::handle<document> d = new_master_document(host_url);
  if (append) {
    // The extended master keeps the built-in maps and the records of their pictures.
    document* current = current_master();
    d->get_style_bag().share_content_of(current->get_style_bag());
    d->image_records = current->image_records;
    d->image_maps = current->image_maps;
  }
  parse_into(*d, utf8, host_url);
  publish(d.ptr());
}

void release_master_document() {
  settle_read_ahead();
  tool::auto_lock global(tool::global_lock());
  tool::auto_lock registries(registry_lock());
  // An extended master shares the built-in one's pictures and entries: both let go of them.
  for (document* d : {held_master, builtin_master}) {
    if (!d) continue;
    d->drop_render_caches(nullptr);
    drop_pooled_fonts_of_sets(d->get_style_bag());
  }
  publish(nullptr);
}

void release_builtin_master() {
  release_master_document();
  tool::auto_lock global(tool::global_lock());
  tool::auto_lock registries(registry_lock());
  keep_builtin(nullptr);
}

bool expect_master_document_ahead() {
  if (builtin_parsed.load(std::memory_order_acquire)) return false;
  static thread_local read_ahead_settler settler;
  (void)settler;
  read_ahead.store(read_queued, std::memory_order_release);
  return true;
}

void read_master_document_ahead() {
  std::lock_guard<std::mutex> reading(reading_ahead_lock);
  int queued = read_queued;
  if (!read_ahead.compare_exchange_strong(queued, reading_ahead)) return;
  reading_here = true;
  if (!builtin_parsed.load(std::memory_order_acquire)) {
    tool::handle<document> d = read_builtin_master();
    tool::auto_lock global(tool::global_lock());
    tool::auto_lock registries(registry_lock());
    if (!builtin_master) keep_builtin(d.ptr());
    if (!held_master) publish(builtin_master);
  }
  reading_here = false;
  read_ahead.store(no_read_ahead, std::memory_order_release);
}

}  // namespace html
