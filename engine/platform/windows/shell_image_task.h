// The shell's picture of a file, made on a pool thread of the event loop: opening the file or
// running its thumbnail maker can take long. The task hands the picture to a receiver, which
// passes it on to its own thread; nothing here touches a view.
#pragma once

#include "gool/bitmap.h"
#include "tool/async/task.h"
#include "tool/text/string.h"

namespace mswin {

class load_file_thumbnail_callback : public tool::resource {
public:
  // On the pool thread: the picture, or null when none could be made.
  virtual void on_thumbnail(tool::handle<gool::bitmap> picture) = 0;
};

// Fills the slot with the shell's picture of the file (forward slashes allowed) fitted into a
// size-pixel square, or leaves it as it was; size 0 asks for the small icon.
void extract_shell_image(tool::wchars path, int size, tool::handle<gool::bitmap>& slot);

class shell_image_task : public tool::async::task {
public:
  shell_image_task(tool::wchars path, int size, load_file_thumbnail_callback* receiver);

  tool::chars get_type_name() const override { return "mswin.shell_image_task"; }

protected:
  void run() override;

private:
  tool::ustring path_;
  int size_;
  tool::handle<load_file_thumbnail_callback> receiver_;
};

}  // namespace mswin
