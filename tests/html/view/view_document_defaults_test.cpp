// What keys and behavior records nobody consumed end in: the editing shortcuts as "edit:"
// commands, hyperlink clicks turned into navigation, anchors scrolled into view, "@system"
// targets handed to the shell (web and mail addresses only from remote documents), and
// "command" attributes run; the document's close request and before-unload records offered to
// every element.
#include <string>
#include <vector>

#include "html/dom/document.h"
#include "html/dom/element.h"
#include "html/view/event_behavior.h"
#include "input_fixture.h"

namespace {

using input_test::input_page;

// Logs the commands that reach the element while bubbling ("check:name" / "exec:name") and
// answers them.
class command_logger : public html::ctl {
public:
  // The log is held by reference, so a test can clear and read its own string between events.
  explicit command_logger(std::string& log) : log(log) { subscriptions = 0x8000; }
  bool on_command(html::view*, html::element*, html::event& e) override {
    // Declining the sinking pass lets the record travel on and keeps the log to one entry per
    // command record.
    if (e.is_sinking()) return false;
    if (!log.empty()) log += ' ';
    // Type 0 is logged as a check and any other type as an execution; the tests expect the two as
    // a pair, check first.
    log += e.get_type() == 0 ? "check:" : "exec:";
    // Narrowing each character suits the ASCII command names used here.
    for (char16_t c : e.get_command_name().to_slice()) log += char(c);
    return true;
  }
  std::string& log;
};

// The list is 100px high over 300 + 20 + 300 = 620px of content, so spot starts at 300, within the
// largest scroll position of 520. With the scroll animation off, the position can be read right
// after a jump.
const char* defaults_markup =
    "<html><head><style>body { margin: 0 } div { display: block } #list { height: 100px; overflow-y: auto;"
    " scroll-manner-y: scroll-manner(animation: false) }</style></head>"
    "<body><div id=field tabindex=0></div><div id=list><div style='height:300px'></div>"
    "<div id=spot style='height:20px'></div><div style='height:300px'></div></div>"
    "<div id=link href='page2.htm' target='@system'></div><div id=button command='do:it'></div></body></html>";

TEST(ViewDocumentDefaults, EditingShortcutsBecomeEditCommands) {
  // Modifier bits as on_key takes them in its state argument: ctrl | shift is 0x3, ctrl | extended
  // is 0x21.
  enum : uint32_t { ctrl = 0x1, shift = 0x2, alt = 0x4, meta = 0x10, extended = 0x20 };
  // Modifiers choose among the commands of one key: 86 pastes with ctrl, pastes text when shift is
  // added, and must give nothing when alt is added instead. Different keys may also lead to one
  // command, as 88 with ctrl and 261 with shift both cut.
  struct key_case {
    uint32_t key, state;
    const char* command;
  } cases[] = {
      {65, ctrl, "edit:selectall"},
      {67, ctrl, "edit:copy"},
      {88, ctrl, "edit:cut"},
      {86, ctrl, "edit:paste"},
      {86, ctrl | shift, "edit:paste-text"},
      {86, ctrl | alt, ""},
      {90, ctrl, "edit:undo"},
      {90, ctrl | shift, "edit:redo"},
      {89, ctrl, "edit:redo"},
      {259, 0, "edit:delete-prev"},
      {259, ctrl, "edit:delete-word-prev"},
      {259, alt, "edit:delete-word-prev"},
      {259, meta, "edit:delete-line-start"},
      {261, 0, "edit:delete-next"},
      {261, ctrl | extended, "edit:delete-word-next"},
      {261, shift, "edit:cut"},
      {261, meta, "edit:delete-line-end"},
      {260, ctrl | extended, "edit:copy"},
      {260, shift, "edit:paste"},
      {65, 0, ""},
  };
  input_page p(defaults_markup);
  std::string log;
  p.at(u"field")->attach_behavior(p.v(), new command_logger(log));
  // Keys go to the focused element, so field needs the focus for the logger attached to it to hear
  // their commands.
  p.v()->set_focus(p.at(u"field"), 1, false);
  for (const key_case& c : cases) {
    // The logger appends to the same string for the whole table, so each row has to start from an
    // empty one.
    log.clear();
    p.v()->on_key(0, c.key, c.state, -1);
    // A command arrives as a pair: 67 with ctrl expects check:edit:copy exec:edit:copy. A row with
    // an empty command expects an empty log.
    std::string expected = *c.command ? std::string("check:") + c.command + " exec:" + c.command : "";
    EXPECT_EQ(log, expected) << c.key << " " << c.state;
  }
}

TEST(ViewDocumentDefaults, AKeyAControlTookProducesNoCommand) {
  input_page p(defaults_markup);
  std::string log;
  p.log.groups = "k";
  // Has the page's log claim the key at field. The same key and state give edit:paste in the table
  // above, so this claim is what holds the command back.
  p.log.takes = {"field:k0"};
  p.at(u"field")->attach_behavior(p.v(), new command_logger(log));
  p.v()->set_focus(p.at(u"field"), 1, false);
  EXPECT_TRUE(p.v()->on_key(0, 86, 0x1, -1));
  EXPECT_EQ(log, "");
}

TEST(ViewDocumentDefaults, AnchorLinksScrollTheirPlaceIntoView) {
  input_page p(defaults_markup);
  // A navigation request is a map with the keys url and target.
  tool::value data = tool::value::make_map();
  data.set_map_item(tool::value::make_string(tool::wchars(u"url")), tool::value::make_string(tool::wchars(u"#spot")));
  data.set_map_item(tool::value::make_string(tool::wchars(u"target")), tool::value::make_string(tool::wchars(u"")));
  EXPECT_TRUE(p.page.doc->navigate_to(p.v(), data));
  // The jump brings the top of spot to the top of the list, and 300px of content lie above it.
  EXPECT_EQ(p.at(u"list")->get_scroll_position(p.v()).y, 300);
  // Writing the url key again replaces #spot. A lone # names no element, so there is nothing to
  // scroll to and the result is false.
  data.set_map_item(tool::value::make_string(tool::wchars(u"url")), tool::value::make_string(tool::wchars(u"#")));
  EXPECT_FALSE(p.page.doc->navigate_to(p.v(), data));
}

TEST(ViewDocumentDefaults, SystemTargetsOpenOnlyWebAndMailAddressesFromRemoteDocuments) {
  struct shell_case {
    // The asking document's scheme decides together with the address. From an https page, https
    // and mailto addresses open; from https and http pages a file address is held back, while a
    // file page may open one.
    const char* document;
    const char16_t* url;
    bool opened;
  } cases[] = {
      {"https://example.org/app/index.htm", u"https://example.org/doc.pdf", true},
      {"https://example.org/app/index.htm", u"mailto:someone@example.org", true},
      {"https://example.org/app/index.htm", u"file:///etc/passwd", false},
      {"http://example.org/app/index.htm", u"file:///usr/bin/xterm", false},
      {"file:///home/user/app/index.htm", u"file:///home/user/app/notes.txt", true},
  };
  for (const shell_case& c : cases) {
    input_page p(defaults_markup);
    // Has to come before the navigation, because the rule goes by the document's address at that
    // moment.
    p.page.doc->set_url(tool::url(tool::chars(c.document)));
    // Requests pile up across rows, so without this a row would also count those of the rows
    // before it.
    winapi_testing::clear_shell_requests();
    tool::value data = tool::value::make_map();
    data.set_map_item(tool::value::make_string(tool::wchars(u"url")), tool::value::make_string(tool::wchars(c.url)));
    data.set_map_item(tool::value::make_string(tool::wchars(u"target")), tool::value::make_string(tool::wchars(u"@system")));
    p.page.doc->navigate_to(p.v(), data);
    // The number of recorded requests is the measure, as the result of navigate_to is not looked
    // at. The message shows the first five characters of the address, so a new row needs at least
    // that many.
    EXPECT_EQ(winapi_testing::shell_requests().size(), c.opened ? 1u : 0u) << c.document << " " << std::string(c.url, c.url + 5);
  }
}

TEST(ViewDocumentDefaults, HyperlinkClicksBecomeNavigationRequests) {
  input_page p(defaults_markup);
  // The link's href is relative and is resolved against this address, page2.htm taking the place
  // of index.htm.
  p.page.doc->set_url(tool::url(tool::chars("https://example.org/app/index.htm")));
  p.log.groups = "b";
  // Limits the log to the navigation request, so the click record 128 that sets it off does not
  // appear in the expected text.
  p.log.codes = {127};
  html::element* link = p.at(u"link");
  html::event_behavior click(link, 128);
  click.set_source(link);
  winapi_testing::clear_shell_requests();
  p.v()->send_event(click);
  EXPECT_EQ(p.log.take(), "link:b127v link:b127^");
  // The resolved address went to the shell: an https page may open https addresses.
  auto requests = winapi_testing::shell_requests();
  // Ends the test when nothing was requested, as reading requests[0] below would then run past the
  // end.
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].file, u"https://example.org/app/page2.htm");
}

// A link whose target names a frame loads its page into that frame, found by name or by id,
// and the page holding the link stays.
TEST(ViewDocumentDefaults, LinksNamingAFrameLoadIntoIt) {
  struct frame_case {
    const char* frames;
    const char* target;
    // The id of the frame that must receive the page. The first row finds it by the name side, the
    // second by the id b, although that frame is named other.
    const char16_t* loaded_into;
  } cases[] = {
      {"<frame id=a name=side></frame><iframe id=b></iframe>", "side", u"a"},
      {"<frame id=a></frame><iframe id=b name=other></iframe>", "b", u"b"},
  };
  for (const frame_case& c : cases) {
    // The target value is written without quotes, so names in the table must not contain spaces.
    // The linked page is carried in the href as a data address, and its element with the id loaded
    // marks the frame it ends up in.
    input_page p(std::string("<html><body><div id=go href='data:text/html,<p id=loaded>in the frame</p>' target=") +
                 c.target + "></div>" + c.frames + "</body></html>");
    // Kept to compare afterwards: the same document pointer means that the link did not replace
    // the page holding it.
    html::document* top = p.v()->get_document();
    html::element* link = p.at(u"go");
    html::event_behavior click(link, 128);
    click.set_source(link);
    p.v()->send_event(click);
    p.v()->on_idle();
    EXPECT_EQ(p.v()->get_document(), top) << c.target;
    for (const char16_t* frame : {u"a", u"b"}) {
      bool loaded = p.at(frame)->find_by_id_in_subtree(u"loaded", false, false) != nullptr;
      // Both frames are checked, so a page landing in the wrong one or in both fails: for side, a
      // must hold it and b must not.
      EXPECT_EQ(loaded, std::u16string(frame) == c.loaded_into) << c.target;
    }
  }
}

TEST(ViewDocumentDefaults, CommandAttributesRunOnClick) {
  input_page p(defaults_markup);
  std::string log;
  p.at(u"field")->attach_behavior(p.v(), new command_logger(log));
  html::element* button = p.at(u"button");
  html::event_behavior click(button, 0);
  // The command goes to the click's source, not up from the button. field is a sibling of button
  // and so not on its bubbling path, yet its logger must hear the command.
  click.set_source(p.at(u"field"));
  EXPECT_TRUE(p.v()->send_event(click));
  EXPECT_EQ(log, "check:do:it exec:do:it");
}

TEST(ViewDocumentDefaults, CloseRequestAndUnloadAreOfferedToEveryElement) {
  input_page p(defaults_markup);
  p.log.codes = {199, 200};
  html::document* doc = p.page.doc.ptr();
  // The list takes the close request: what lies inside it does not hear it, and the request
  // counts as handled.
  p.log.takes = {"list:b199"};
  html::event_behavior close(doc, html::event_behavior::type_document_close_request);
  EXPECT_TRUE(doc->handle_behavior_event(p.v(), close));
  EXPECT_TRUE(close.is_handled());
  // Taking the request cuts off only the subtree of list: spot is missing, but link and button
  // after it are still asked. The entries carry ^ alone, so there is no sinking pass.
  EXPECT_EQ(p.log.take(), "field:b199^ list:b199^ link:b199^ button:b199^");
  // With no claim left, the same request now also reaches spot and ends unhandled.
  p.log.takes.clear();
  html::event_behavior unanswered(doc, html::event_behavior::type_document_close_request);
  EXPECT_FALSE(doc->handle_behavior_event(p.v(), unanswered));
  EXPECT_FALSE(unanswered.is_handled());
  EXPECT_EQ(p.log.take(), "field:b199^ list:b199^ spot:b199^ link:b199^ button:b199^");
  html::event_behavior unload(doc, html::event_behavior::type_document_before_unload);
  EXPECT_FALSE(doc->handle_behavior_event(p.v(), unload));
  EXPECT_EQ(p.log.take(), "field:b200^ list:b200^ spot:b200^ link:b200^ button:b200^");
  // A record addressed to another element is not the document's.
  html::event_behavior elsewhere(p.at(u"field"), html::event_behavior::type_document_close_request);
  // The document turns the record down before offering it to anyone; otherwise the log would list
  // the elements as above.
  EXPECT_FALSE(doc->handle_behavior_default(p.v(), elsewhere));
  EXPECT_EQ(p.log.take(), "");
}

}  // namespace
