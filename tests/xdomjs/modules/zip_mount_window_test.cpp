// An archive that a page's script mounts serves the next page of its window, with that
// page's style sheet and picture, out of the archive.
#include <gtest/gtest.h>

#include "xdomjs/script_window_fixture.h"

namespace {

class ZipMountWindow : public ScriptWindowFixture {};

TEST_F(ZipMountWindow, ServesAPageItsSheetAndAnImage) {
  open_page("<html><body><script>"
            "var bytes = t => Uint8Array.from(t, c => c.charCodeAt(0)), files = ["
            " ['main.htm', bytes('<html><head><link rel=stylesheet href=\"s.css\"></head>'"
            "   + '<body><p id=t>from the archive</p><img id=i src=\"pic.svg\"></body></html>')],"
            " ['s.css', bytes('#t { color: rgb(1, 2, 3); font-size: 31px }')],"
            " ['pic.svg', bytes('<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"37\" height=\"23\"></svg>')]];"
            "var archive = Zip.openData(Zip.toData(i => files[i]));"
            "</script></body></html>");
  EXPECT_EQ(eval("archive.mountTo('this://pkg', 'global')"), "true");
  EXPECT_EQ(eval("Window.this.load('this://pkg/main.htm')"), "true");
  settle();
  expect_cases({
      {"document.getElementById('t').textContent", "from the archive"},
      {"getComputedStyle(document.getElementById('t')).color", "#010203"},
      {"getComputedStyle(document.getElementById('t')).fontSize", "23.25pt"},
      {"let i = document.getElementById('i').state; [i.box('width'), i.box('height')].join()", "37,23"},
  });
}

}  // namespace
