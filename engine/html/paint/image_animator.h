// Animated foreground and background images: while element painting shows a multi-frame image,
// an animator on the element moves the image's frame for the view at the delays the image
// gives and repaints the element, until the image is replaced, the element is no longer shown,
// or the style fixes a frame ("foreground-image-frame", "background-image-frame").
#pragma once

#include "gool/image.h"
#include "html/paint/animation.h"

namespace html {

class image_animator : public animation {
public:
  static const void* image_animator_type_id();
  const void* get_type_id() const override { return image_animator_type_id(); }
  bool is_of_type(const void* id) const override { return id == image_animator_type_id(); }
  tool::chars get_type_name() const override { return tool::chars("html.image_animator"); }

  tool::chars get_name() const override { return tool::chars("imageAnimation"); }
  // View-wide stopping of finite animations leaves images playing.
  bool is_stoppable(view*, element*) override { return false; }
  uint32_t start(view* v, element* e, const style* new_style, const style* old_style) override;
  uint32_t step(view* v, element* e, uint32_t now) override;
  // The base stop, then the image forgets the view's frame (unless the style fixed one).
  void stop(view* v, element* e) override;
  // Asks for the next frame; painting goes on as usual.
  bool draw_hook(view* v, gool::graphics* g, element* e, gool::point origin) override;

  // Painting calls this each time it draws the element's image of the kind: an animated
  // image gets its animator unless one plays it already, or shows the frame the style fixes.
  // True when an animator was started.
  static bool play(view* v, element* e, bool foreground);

  tool::handle<gool::image> image;
  // The last step put the image on the frame the style fixes, which stays after the end.
  bool fixed = false;

protected:
  virtual bool is_foreground() const = 0;
};

class fore_image_animator final : public image_animator {
public:
  static const void* fore_image_animator_type_id();
  const void* get_type_id() const override { return fore_image_animator_type_id(); }
  bool is_of_type(const void* id) const override {
    return id == fore_image_animator_type_id() || image_animator::is_of_type(id);
  }
  tool::chars get_type_name() const override { return tool::chars("html.fore_image_animator"); }

protected:
  bool is_foreground() const override { return true; }
};

class back_image_animator final : public image_animator {
public:
  static const void* back_image_animator_type_id();
  const void* get_type_id() const override { return back_image_animator_type_id(); }
  bool is_of_type(const void* id) const override {
    return id == back_image_animator_type_id() || image_animator::is_of_type(id);
  }
  tool::chars get_type_name() const override { return tool::chars("html.back_image_animator"); }

protected:
  bool is_foreground() const override { return false; }
};

}  // namespace html
