// The picture of a file as an element's content image: "file-icon" the shell's icon of the file,
// "shell-icon" the icon the shell gives its name without looking at it, "file-thumbnail" a
// picture of its content made in the background. The file is the "filename" setting, else (for
// a TEXT or ICON element) its parent's, else the element's text; the size is "icon-size".
// Documents from the network get icons by name only: they never learn about local files.
#pragma once

#include "gool/bitmap.h"
#include "html/behaviors/ctl.h"
#include "platform/windows/shell_image_task.h"

namespace html::behavior {

// The sizes "icon-size" names, as size codes 0 to 4; any other text is code 0.
int file_icon_size_code(tool::wchars setting);
// The edge in pixels of a size code's thumbnail; 0 asks for the small icon.
int file_thumbnail_edge(int size_code);

class fileicon_ctl : public ctl {
public:
  explicit fileicon_ctl(tool::chars name) : name_(name) {}
  tool::string get_name() const override { return name_; }
  element* get_target_element(element* e) override { return e; }
  tool::handle<gool::image> get_content_image(view* v, element* e) override;
  // The value is the file name: setting it sets "filename".
  bool set_value(view* v, element* e, const tool::value& val) override;
  bool get_value(view* v, element* e, tool::value& out) override;

  // Whether the file itself is looked at, rather than its name alone.
  virtual bool query_file() const { return true; }
  // Makes the picture of file_name at size_code.
  virtual void load(view* v, element* e);

protected:
  // The icon cache's picture of file_name, by the file or by its name.
  void load_icon(bool by_file);

  // Unset until the first request.
  int32_t size_code = int32_t(0x80000000);
  tool::handle<gool::bitmap> image;
  tool::ustring file_name;
  // 1 once a picture was asked for the current name and size.
  uint8_t loaded = 255;

private:
  tool::string name_;
};

class shellicon_ctl : public fileicon_ctl {
public:
  using fileicon_ctl::fileicon_ctl;
  bool query_file() const override { return false; }
};

class filethumbnail_ctl : public fileicon_ctl {
public:
  using fileicon_ctl::fileicon_ctl;
  ~filethumbnail_ctl() override;
  void detach(view* v, element* e) override;
  // Starts the background picture and marks the element "busy" until it arrives.
  void load(view* v, element* e) override;

  // On the view's thread: the picture of the current request arrived (null when none could
  // be made).
  void take_thumbnail(view* v, element* e, gool::bitmap* picture);

private:
  class receiver;
  // The pending request; a newer request or detaching lets it go.
  tool::handle<receiver> pending_;
  void drop_pending();
};

// The makers of the rows "file-icon", "shell-icon" and "file-thumbnail".
void register_file_icon_behaviors(const char* name);

}  // namespace html::behavior
