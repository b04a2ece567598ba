// File icons and thumbnails on a download panel: the shell's icon of each file at the size the
// panel asks, "invalid" where there is none, thumbnails "busy" until their picture arrives and
// dropped when the element goes first, and documents from the network limited to names.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "controls_page.h"
#include "gool/icon.h"
#include "html/behaviors/file_icons.h"
#include "html/dom/document.h"
#include "support/png_files.h"
#include "support/temp_folder.h"
#include "tool/async/dispatch.h"

namespace {

using controls_test::controls_page;

struct download_folder {
  download_folder() {
    std::ofstream(path("report.pdf")) << "%PDF-1.4\n";
    std::ofstream(path("setup.sh")) << "#!/bin/sh\n";
    std::filesystem::create_directory(folder.path() / "photos");
    test_support::write_png_file(path("photo.png"), 300, 200, test_support::png_gradient);
    test_support::write_huge_header_png(path("huge.png"));
  }
  std::string path(const char* name) const { return (folder.path() / name).string(); }
  winapi_test::temp_folder folder;
};

// The panel as the application's own page, from a local file.
struct panel_page : controls_page {
  explicit panel_page(const std::string& body) : controls_page(body) {
    page.doc->set_url(tool::url("file:///opt/app/downloads.htm"));
  }
};

gool::bitmap* shown(controls_page& p, const char16_t* id) {
  tool::handle<gool::image> img = p.at(id)->foreground_image(p.v());
  return static_cast<gool::bitmap*>(img.ptr());
}

// Thumbnails are made on the pool; their arrival is posted to the view.
void wait_for_thumbnails(controls_page& p) {
  auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (tool::async::dispatch::current()->pump() && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
}

TEST(FileIcons, DownloadPanelIcons) {
  download_folder d;
  struct icon_case {
    const char* markup;
    int edge;  // 0: no picture
    bool invalid;
  } cases[] = {
      {"<div id=x style='behavior:file-icon' icon-size=large filename='$/report.pdf'></div>", 32, false},
      {"<div id=x style='behavior:file-icon' icon-size=small filename='$/photo.png'></div>", 16, false},
      {"<div id=x style='behavior:file-icon' icon-size=x-large filename='$/photos'></div>", 48, false},
      {"<div id=x style='behavior:file-icon' icon-size=xx-large filename='$/setup.sh'></div>", 256, false},
      {"<div id=x style='behavior:file-icon' icon-size=sys-default filename='$/report.pdf'></div>", 16, false},
      {"<div id=x style='behavior:file-icon' icon-size=enormous filename='$/report.pdf'></div>", 16, false},
      // The file is looked at: a missing one has no icon; by name the shell still has one.
      {"<div id=x style='behavior:file-icon' filename='$/gone.bin'></div>", 0, true},
      {"<div id=x style='behavior:shell-icon' filename='$/gone.bin'></div>", 16, false},
      {"<div id=x style='behavior:shell-icon'>notes.txt</div>", 16, false},
      {"<div filename='notes.txt'><text id=x style='behavior:shell-icon'></text></div>", 16, false},
      {"<div id=x style='behavior:file-icon' filename=' '>notes.txt</div>", 0, false},
      {"<div id=x style='behavior:file-icon'></div>", 0, false},
  };
  for (const icon_case& c : cases) {
    std::string markup = c.markup;
    if (size_t at = markup.find('$'); at != std::string::npos) markup.replace(at, 1, d.folder.path().string());
    SCOPED_TRACE(markup);
    panel_page p(markup);
    gool::bitmap* b = shown(p, u"x");
    EXPECT_EQ(b ? b->width() : 0, c.edge);
    EXPECT_EQ(p.has(u"x", html::state::invalid), c.invalid);
    EXPECT_EQ(shown(p, u"x"), b) << "asked again: the same picture";
  }
}

TEST(FileIcons, ValueSizeChangesAndRemoteDocuments) {
  download_folder d;
  panel_page p("<div id=x style='behavior:file-icon' icon-size=large></div>");
  ASSERT_TRUE(p.v()->set_element_value(p.at(u"x"), tool::value::make_string(tool::ustring::construct_utf8(test_support::as_bytes(d.path("report.pdf"))).to_slice())));
  EXPECT_EQ(p.value_text(u"x"), d.path("report.pdf"));
  ASSERT_TRUE(shown(p, u"x"));
  EXPECT_EQ(shown(p, u"x")->width(), 32);
  p.at(u"x")->set_attribute(html::attribute_id_of_cstr("icon-size"), tool::ustring(u"x-large"), p.v());
  EXPECT_EQ(shown(p, u"x")->width(), 48);

  // A document from the network learns nothing about local files: a missing file and a
  // picture file look as their names do, and no thumbnail is made.
  for (const char* behavior : {"file-icon", "file-thumbnail"}) {
    SCOPED_TRACE(behavior);
    panel_page remote("<div id=gone style='behavior:" + std::string(behavior) + "' filename='" + d.path("gone.png") +
                         "'></div><div id=photo style='behavior:" + behavior + "' filename='" + d.path("photo.png") + "'></div>");
    remote.page.doc->set_url(tool::url("https://downloads.example.com/panel.htm"));
    gool::icon::file_icon_list by_name(SHIL_SYSSMALL);
    for (const char16_t* id : {u"gone", u"photo"}) {
      gool::bitmap* b = shown(remote, id);
      ASSERT_TRUE(b);
      EXPECT_FALSE(remote.has(id, html::state::invalid | html::state::busy));
      tool::handle<gool::bitmap> expected = by_name.get(tool::ustring::construct_utf8(test_support::as_bytes(d.path("x.png"))).to_slice(), 0);
      EXPECT_TRUE(std::equal(b->pixels().begin(), b->pixels().end(), expected->pixels().begin(), expected->pixels().end()));
    }
  }
}

TEST(FileIcons, ThumbnailsBusyUntilShown) {
  download_folder d;
  struct thumbnail_case {
    const char* file;
    const char* size;
    int width, height;  // 0: none
  } cases[] = {
      {"photo.png", "x-large", 48, 32},
      {"photo.png", "xx-large", 256, 171},
      {"photo.png", "sys-default", 16, 16},  // the small icon
      {"huge.png", "large", 0, 0},
      {"gone.png", "large", 0, 0},
  };
  for (const thumbnail_case& c : cases) {
    SCOPED_TRACE(std::string(c.file) + " " + c.size);
    panel_page p("<div id=x style='behavior:file-thumbnail' icon-size=" + std::string(c.size) + " filename='" + d.path(c.file) + "'></div>");
    EXPECT_FALSE(shown(p, u"x"));
    EXPECT_TRUE(p.has(u"x", html::state::busy));
    EXPECT_TRUE(p.has(u"x", html::state::invalid)) << "no picture yet";
    wait_for_thumbnails(p);
    p.settle();
    gool::bitmap* b = shown(p, u"x");
    EXPECT_EQ(b ? b->width() : 0, c.width);
    EXPECT_EQ(b ? b->height() : 0, c.height);
    EXPECT_FALSE(p.has(u"x", html::state::busy));
    EXPECT_EQ(p.has(u"x", html::state::invalid), c.width == 0);
  }
}

TEST(FileIcons, AThumbnailArrivingAfterDetachIsDropped) {
  download_folder d;
  panel_page p("<div id=x style='behavior:file-thumbnail' icon-size=large filename='" + d.path("photo.png") + "'></div>");
  html::element* e = p.at(u"x");
  auto* thumbnail = controls_test::control_of<html::behavior::filethumbnail_ctl>(e);
  ASSERT_TRUE(thumbnail);
  tool::handle<html::ctl> keep(thumbnail);
  EXPECT_FALSE(shown(p, u"x"));
  // The picture is made and posted before the element lets its control go.
  wait_for_thumbnails(p);
  e->detach_behavior(p.v(), thumbnail);
  p.settle();
  EXPECT_FALSE(thumbnail->get_content_image(p.v(), e)) << "the picture posted before detach is dropped";
  EXPECT_FALSE(p.has(u"x", html::state::busy)) << "detaching leaves no busy element behind";
}

}  // namespace
