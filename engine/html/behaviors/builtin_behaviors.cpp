// The registration order of the built-in behavior factories and their one-time registration.
#include "html/behaviors/builtin_behaviors.h"

#include <atomic>
#include <iterator>

#include "api/key_codes.h"
#include "html/behaviors/buttons.h"
#include "html/behaviors/calendar_ctl.h"
#include "html/behaviors/column_resizer_ctl.h"
#include "html/behaviors/expandable_ctl.h"
#include "html/behaviors/file_icons.h"
#include "html/behaviors/frame_ctl.h"
#include "html/behaviors/htmlarea_ctl.h"
#include "html/behaviors/richtext_ctl.h"
#include "html/behaviors/hyperlink.h"
#include "html/behaviors/lottie_ctl.h"
#include "html/behaviors/marquee_ctl.h"
#include "html/behaviors/masked_edit.h"
#include "html/behaviors/menus.h"
#include "html/behaviors/numeric.h"
#include "html/behaviors/pager_ctl.h"
#include "html/behaviors/plaintext_ctl.h"
#include "html/behaviors/range_behaviors.h"
#include "html/behaviors/reactor_ctl.h"
#include "html/behaviors/select_ctl.h"
#include "html/behaviors/swipe_ctl.h"
#include "html/behaviors/terminal_ctl.h"
#include "html/behaviors/text_editors.h"
#include "html/behaviors/video_registration.h"
#include "html/behaviors/vlist_ctl.h"
#include "tool/lock.h"

namespace html {

namespace {

// The order of the rows is the order of registration. Several names share one maker, which is
// called again for each row and told apart by the name: register_button_behaviors runs seven
// times, from "clickable" to "toggle". Rows of one maker need not stand together, as "scroll-bar"
// and "output" show, which come well after "slider" and "progress". A maker may look the name up
// in a table of its own, as register_date_time_factories does, so a new name there needs a row in
// both places, spelled alike.
builtin_behavior builtin_behavior_rows[] = {
    {"clickable", behavior::register_button_behaviors}, {"button", behavior::register_button_behaviors},
    {"check", behavior::register_button_behaviors}, {"radio", behavior::register_button_behaviors},
    {"switch", behavior::register_button_behaviors}, {"label", behavior::register_button_behaviors},
    {"toggle", behavior::register_button_behaviors},
    {"frame", behavior::register_frame_behaviors}, {"history", behavior::register_frame_behaviors}, {"frame-set", behavior::register_frame_behaviors}, {"form", behavior::register_frame_behaviors}, {"style-bag", behavior::register_frame_behaviors},
    {"hyperlink", behavior::register_hyperlink_behavior},
    {"selectable", register_factory_of<behavior::htmlarea_ctl_factory>},
    {"textarea", behavior::register_text_behaviors}, {"edit", behavior::register_text_behaviors},
    {"password", behavior::register_text_behaviors},
    {"select", behavior::register_select_behaviors}, {"select-multiple", behavior::register_select_behaviors},
    {"select-checkmarks", behavior::register_select_behaviors}, {"tree", behavior::register_select_behaviors},
    {"tree-view", behavior::register_select_behaviors}, {"tree-checkmarks", behavior::register_select_behaviors},
    {"dropdown-select", behavior::register_select_behaviors},
    {"dropdown-multi-select", behavior::register_select_behaviors},
    {"file-icon", behavior::register_file_icon_behaviors}, {"shell-icon", behavior::register_file_icon_behaviors},
    {"file-thumbnail", behavior::register_file_icon_behaviors},
    {"calendar", behavior::register_date_time_factories}, {"date", behavior::register_date_time_factories}, {"time", behavior::register_date_time_factories},
    {"masked-edit", behavior::register_masked_edit_behavior},
    {"slider", behavior::register_range_behaviors}, {"progress", behavior::register_range_behaviors},
    {"menu-bar", behavior::register_menu_behaviors}, {"menu", behavior::register_menu_behaviors},
    {"popup-menu", behavior::register_menu_behaviors}, {"popup-selector", behavior::register_menu_behaviors},
    {"number", behavior::register_numeric_behaviors}, {"integer", behavior::register_numeric_behaviors},
    {"decimal", behavior::register_numeric_behaviors},
    {"swipe", behavior::register_swipe_behaviors}, {"swipe-touch", behavior::register_swipe_behaviors},
    {"scroll-bar", behavior::register_range_behaviors},
    {"column-resizer", behavior::register_column_resizer_behavior},
    {"expandable-list", behavior::register_expandable_behaviors},
    {"collapsible-list", behavior::register_expandable_behaviors}, {"details", behavior::register_expandable_behaviors},
    {"virtual-list", behavior::register_vlist_behavior},
    {"sticky-scroll", behavior::register_marquee_behaviors}, {"marquee", behavior::register_marquee_behaviors},
    {"lottie", behavior::register_lottie_behavior},
    {"richtext", register_factory_of<behavior::richtext_ctl_factory>},
    {"plaintext", behavior::register_plaintext_behavior},
    {"terminal", behavior::register_terminal_behavior},
    {"output", behavior::register_range_behaviors},
    {"video", behavior::register_video_factories}, {"custom-video", behavior::register_video_factories},
    {"video-coordinator", behavior::register_video_factories},
    {"pager", behavior::register_pager_behaviors}, {"page-box", behavior::register_pager_behaviors}, {"page-content-box", behavior::register_pager_behaviors},
    {"reactor", behavior::register_reactor_factory},
};

// Shared by the whole process. It is atomic because builtin_behaviors_registered reads it without
// taking the registration lock.
std::atomic<bool> behaviors_registered{false};

}  // namespace

tool::slice<builtin_behavior> builtin_behaviors() {
  // The slice points into the static array and copies nothing, so it stays usable for the life of
  // the process. The length is taken from the array, and a new row needs no count changed.
  return {builtin_behavior_rows, std::size(builtin_behavior_rows)};
}

// Takes no lock, so it does not wait for a registration under way on another thread. The flag goes
// up before the makers run: true means that some call has taken the registration on.
bool builtin_behaviors_registered() { return behaviors_registered.load(std::memory_order_acquire); }

bool register_builtin_behaviors() {
  // Being a function-local static, the mutex is constructed on the first call, which the language
  // makes safe between threads.
  static tool::mutex registration_lock;
  // Held until the function returns. A second thread calling meanwhile waits for the whole loop,
  // then finds the flag set and gets false, so after either result the rows have been gone
  // through.
  tool::auto_lock guard(registration_lock);
  // Tested under the lock, so of two calls at once just one goes on to the loop; a second pass
  // would make each factory again.
  if (behaviors_registered.load(std::memory_order_acquire)) return false;
  behaviors_registered.store(true, std::memory_order_release);
  engine_api::init_key_code_table();
  // A row whose maker is null is passed over without ending the loop. The row's own name is handed
  // on because a shared maker has nothing else to tell it which factory is wanted.
  for (const builtin_behavior& row : builtin_behavior_rows)
    if (row.register_factory) row.register_factory(row.name);
  return true;
}

}  // namespace html
