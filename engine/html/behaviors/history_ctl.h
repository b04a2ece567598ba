// The history: frames below its element report the state they leave (document included)
// before they replace their document or jump to an anchor; back and forward exchange a frame's
// current state with a kept one, so no page is loaded again. Alt+Left and Alt+Right drive it.
#pragma once

#include "gool/geom.h"
#include "html/behaviors/ctl.h"

namespace html::behavior {

class history_ctl : public ctl {
public:
  static constexpr int drop_newest_event = 154;
  static constexpr int back_event = 155;
  static constexpr int forward_event = 156;
  static constexpr int state_change_event = 157;

  explicit history_ctl(tool::chars name = "history") : name_(name) { subscriptions = 0xFFFFFFDF; }

  tool::string get_name() const override { return name_; }
  bool attach(view* v, element* e) override;
  void detach(view* v, element* e) override;
  void for_each_held_element(tool::function_ref<void(element*)> visit) override;
  bool on_event(view* v, element* e, event& ev) override;
  bool on_key(view* v, element* e, event& ev) override;
  // The script class "history": back, forward, go, length and forwardLength.
  void* get_passport(view* v, element* e) override;

  bool back(view* v);
  bool forward(view* v);
  // |steps| single steps, announced once.
  bool go(view* v, int steps);
  // The back entries.
  int length() const { return position_; }
  int forward_length() const { return int(entries_.length()) - position_; }
  // The view the history's element is shown in, else null.
  view* shown_view() const { return element_ ? element_->get_document_view() : nullptr; }

private:
  struct entry {
    tool::handle<element> frame;
    tool::handle<element> doc;
    gool::point scroll;
    gool::size dimension;
    tool::handle<element> focus;
  };
  bool push(view* v, event& ev);
  // Drops the entries from the index on, newest first: a kept document that no frame shows
  // is unloaded, so its scripts end, and disposed with a frame element that left the tree.
  void drop_entries(view* v, size_t from);
  // Unloads a kept document no frame shows, so its scripts end, and disposes it.
  static void release_document(view* v, element* doc);
  static bool kept_off_screen(const entry& kept);
  // Gives the entry to its frame, keeping in it the state the frame left.
  bool apply(view* v, size_t index);
  bool step_back(view* v);
  bool step_forward(view* v);
  void announce(view* v);

  tool::string name_;
  tool::weak_handle<element> element_;
  tool::array<entry> entries_;
  int position_ = 0;
};

}  // namespace html::behavior
