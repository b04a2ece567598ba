// The key-name table and the access-key texts and labels made from it.
#include "html/view/key_names.h"

#include <cstring>

#include "tool/text/ascii.h"

namespace html {

namespace {

constexpr key_name key_name_rows[] = {
    {49, "Digit1"}, {50, "Digit2"}, {51, "Digit3"}, {52, "Digit4"}, {53, "Digit5"}, {54, "Digit6"},
    {55, "Digit7"}, {56, "Digit8"}, {57, "Digit9"}, {48, "Digit0"}, {65, "KeyA"}, {83, "KeyS"},
    {68, "KeyD"}, {70, "KeyF"}, {72, "KeyH"}, {71, "KeyG"}, {90, "KeyZ"}, {88, "KeyX"},
    {67, "KeyC"}, {86, "KeyV"}, {66, "KeyB"}, {81, "KeyQ"}, {87, "KeyW"}, {69, "KeyE"},
    {82, "KeyR"}, {89, "KeyY"}, {84, "KeyT"}, {79, "KeyO"}, {85, "KeyU"}, {73, "KeyI"},
    {80, "KeyP"}, {76, "KeyL"}, {74, "KeyJ"}, {75, "KeyK"}, {78, "KeyN"}, {77, "KeyM"},
    {259, "Backspace"}, {257, "Enter"}, {258, "Tab"}, {256, "Escape"}, {280, "CapsLock"}, {282, "NumLock"},
    {281, "ScrollLock"}, {341, "ControlLeft"}, {345, "ControlRight"}, {340, "ShiftLeft"}, {344, "ShiftRight"},
    {342, "AltLeft"}, {346, "AltRight"}, {343, "MetaLeft"}, {347, "MetaRight"}, {32, "Space"},
    {267, "PageDown"}, {266, "PageUp"}, {269, "End"}, {268, "Home"}, {263, "ArrowLeft"}, {265, "ArrowUp"},
    {262, "ArrowRight"}, {264, "ArrowDown"}, {260, "Insert"}, {261, "Delete"}, {45, "Minus"}, {61, "Equal"},
    {93, "BracketRight"}, {91, "BracketLeft"}, {59, "Semicolon"}, {92, "Backslash"}, {44, "Comma"},
    {47, "Slash"}, {39, "Quote"}, {96, "Backquote"}, {46, "Period"},
    {320, "Numpad0"}, {321, "Numpad1"}, {322, "Numpad2"}, {323, "Numpad3"}, {324, "Numpad4"},
    {325, "Numpad5"}, {326, "Numpad6"}, {327, "Numpad7"}, {328, "Numpad8"}, {329, "Numpad9"},
    {332, "NumpadMultiply"}, {334, "NumpadAdd"}, {333, "NumpadSubtract"}, {330, "NumpadDecimal"},
    {331, "NumpadDivide"}, {335, "NumpadEnter"}, {283, "PrintScreen"}, {284, "Pause"}, {349, "ContextMenu"},
    {290, "F1"}, {291, "F2"}, {292, "F3"}, {293, "F4"}, {294, "F5"}, {295, "F6"}, {296, "F7"}, {297, "F8"},
    {298, "F9"}, {299, "F10"}, {300, "F11"}, {301, "F12"}, {302, "F13"}, {303, "F14"}, {304, "F15"},
    {305, "F16"}, {306, "F17"}, {307, "F18"}, {308, "F19"}, {309, "F20"}, {310, "F21"}, {311, "F22"},
    {312, "F23"}, {313, "F24"}, {314, "F25"},
};
static_assert(std::size(key_name_rows) == 117);

constexpr uint32_t key_ctrl = 0x1, key_shift = 0x2, key_alt = 0x4;

tool::wchars key_label_unprefixed(tool::wchars t) {
  if (t.starts_with(tool::wchars(u"Key"))) return t.sub(3);
  if (t.starts_with(tool::wchars(u"Digit"))) return t.sub(5);
  return t;
}

}  // namespace

tool::slice<key_name> key_names() { return {key_name_rows, std::size(key_name_rows)}; }

const char* key_name_of(int32_t code) {
  for (const key_name& k : key_name_rows)
    if (k.code == code) return k.name;
  return nullptr;
}

int32_t key_code_by_name(tool::chars name) {
  for (const key_name& k : key_name_rows) {
    size_t n = std::strlen(k.name);
    if (n != name.length) continue;
    size_t i = 0;
    while (i < n && tool::ascii::to_lower(k.name[i]) == tool::ascii::to_lower(name[i])) ++i;
    if (i == n) return k.code;
  }
  return 0;
}

tool::ustring access_key_text(int32_t key_code, uint32_t key_state) {
  if (key_state == key_shift || key_code == 348) return {};
  const char* name = key_name_of(key_code);
  if (!name) return {};
  tool::ustring text;
  if (key_state & key_ctrl)
    text += u'^';
  else if (!(key_state & key_alt))
    text += u'!';
  if (key_state & key_shift) text += u'_';
  for (const char* c = name; *c; ++c) text += char16_t(*c);
  return text;
}

tool::ustring access_key_label(tool::wchars text) {
  tool::ustring label;
  tool::wchars rest = text;
  if (!text.empty() && (text[0] == u'^' || text[0] == u'_' || text[0] == u'!')) {
    if (text[0] == u'^') label += tool::wchars(u"Ctrl+");
    if (text[0] == u'_') label += tool::wchars(u"Shift+");
    rest = text.sub(1);
  } else {
    label += tool::wchars(u"Alt+");
  }
  label += key_label_unprefixed(rest);
  return label;
}

}  // namespace html
