// Scrolling that is not a jump: a smooth move to a target position, covering a third of the
// remaining distance per frame, and an inertial fling whose velocity decays per frame, bounded
// per step or (the elastic kind) free to run past the ends. One animator per element; the two
// axes run independently.
#pragma once

#include <cstdint>

#include "gool/geom.h"
#include "html/paint/animation.h"
#include "html/view/event_scroll.h"
#include "tool/weak.h"

namespace html {

class scroll_animator : public animation {
public:
  enum axis_mode : int32_t { idle = 0, fling = 1, to_target = 2 };
  // Scroll event codes and the source that marks the animator's events.

  tool::chars get_type_name() const override { return tool::chars("html.scroll_animator"); }
  tool::chars get_name() const override { return tool::chars("scrollAnimation"); }
  uint32_t start(view* v, element* e, const style*, const style*) override;
  // The larger of the two axes' answers; 0 once neither moves.
  uint32_t step(view* v, element* e, uint32_t now) override;
  void stop(view* v, element* e) override;

  // A further flick during a fling: a twenty-fourth of its velocity is added.
  virtual void add_velocity(view* v, element* e, gool::pointf velocity);
  // Moves the position by the delta within the ends (past them where the element is elastic);
  // whether anything moved.
  virtual bool scroll_by(view* v, element* e, gool::pointf delta);
  // The ends of the content: a derived control answers true when it made more content available.
  virtual bool at_left_edge(view*, element*) { return false; }
  virtual bool at_right_edge(view*, element*) { return false; }
  virtual bool at_top_edge(view*, element*) { return false; }
  virtual bool at_bottom_edge(view*, element*) { return false; }
  // Tells the element of the new position on each axis that moved.
  virtual void notify_scrolled(view* v, element* e, gool::point delta);

  int32_t target[2] = {0, 0};
  float velocity[2] = {0, 0};
  uint32_t last_step_time = 0;
  bool elastic = false;
  float decay = 0.86f;
  tool::weak_handle<element> scrolled;
  int32_t mode[2] = {idle, idle};

private:
  uint32_t fling_step(view* v, element* e, int axis, uint32_t now);
  uint32_t target_step(view* v, element* e, int axis, uint32_t now);
  bool edge_hook(view* v, element* e, int axis, bool high);
};

// Sends a scroll event of the code with a position on an axis (vertical sets the flag) to the
// element from a source (the animator's by default); a scrollbar part, when given, is the
// event's data.
void send_scroll_event(view* v, element* e, int code, int position, bool vertical,
                       int source = event_scroll::from_animator, int part = 0);

}  // namespace html
