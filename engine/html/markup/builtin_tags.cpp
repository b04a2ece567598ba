// The built-in tags in id order (the row index is the tag id) with their kind, content model
// and parser flags. Names are given as registered; the registry keeps them in lower case.
#include <iterator>

#include "html/markup/registry_lock.h"
#include "html/markup/tags.h"
#include "tool/lock.h"

namespace html {

namespace {

// Supplies the tag registry with its 148 built-in rows. init_tag_table is the entry: it calls
// register_builtin_tags, which hands the rows to register_tag in order under one hold of the
// registry lock, and afterwards calls run_tag_styles_builder. The position of a row decides its
// id, so the table, the constants that name tags and the number written behind each row have to
// agree.
struct builtin_tag {
  // Mostly upper case, but rows such as "::before" are written in lower case; they take ids in the
  // same sequence as the element names.
  const char* name;
  // Three plain integers side by side: the compiler accepts them in any order, so rows must keep
  // this sequence. {"BR", 3, 1, 5} means kind 3, content model 1 and flags 5.
  int32_t kind, content_model, flags;
};

// The number behind a row is a comment that the compiler does not check. A row inserted before
// "TR" would take id 78 and push "TR" to 79, now the id of "TITLE", so the numbers from there on
// would all need rewriting. The table parts have kinds of their own: 4 for TABLE, 5 for TBODY,
// THEAD and TFOOT, 6 for TR, 7 for TD and TH.
const builtin_tag builtin_tags[] = {
    {"_UNKNOWN", 3, 0, 1},  // 0
    {"TT", 3, 0, 1},  // 1
    {"I", 3, 0, 1},  // 2
    {"B", 3, 0, 1},  // 3
    {"U", 3, 0, 1},  // 4
    {"STRIKE", 3, 0, 1},  // 5
    {"S", 3, 0, 1},  // 6
    {"Q", 3, 0, 1},  // 7
    {"DEL", 3, 0, 2},  // 8
    {"INS", 3, 0, 2},  // 9
    {"BIG", 3, 0, 1},  // 10
    {"SMALL", 3, 0, 1},  // 11
    {"SUB", 3, 0, 1},  // 12
    {"SUP", 3, 0, 1},  // 13
    {"EM", 3, 0, 1},  // 14
    {"STRONG", 3, 0, 1},  // 15
    {"DFN", 3, 0, 1},  // 16
    {"CODE", 3, 0, 1},  // 17
    {"SAMP", 3, 0, 1},  // 18
    {"KBD", 3, 0, 1},  // 19
    {"VAR", 3, 0, 1},  // 20
    {"CITE", 3, 0, 1},  // 21
    {"BR", 3, 1, 5},  // 22
    {"INPUT", 1, 1, 5},  // 23
    {"OUTPUT", 1, 0, 1},  // 24
    {"BUTTON", 1, 0, 0},  // 25
    {"SELECT", 1, 0, 0},  // 26
    {"TEXTAREA", 1, 2, 3},  // 27
    {"HTMLAREA", 2, 0, 0},  // 28
    {"RICHTEXT", 2, 0, 0},  // 29
    {"PLAINTEXT", 2, 2, 3},  // 30
    {"TERMINAL", 2, 2, 3},  // 31
    {"P", 2, 0, 1},  // 32
    {"TEXT", 2, 0, 1},  // 33
    {"::before", 3, 0, 1},  // 34
    {"::after", 3, 0, 1},  // 35
    {"::marker", 3, 0, 1},  // 36
    {"::shade", 2, 0, 0},  // 37
    {"UL", 2, 0, 0},  // 38
    {"OL", 2, 0, 0},  // 39
    {"DL", 2, 0, 0},  // 40
    {"DIR", 2, 0, 0},  // 41
    {"MENU", 2, 0, 0},  // 42
    {"PRE", 2, 0, 1},  // 43
    {"DIV", 2, 0, 0},  // 44
    {"CENTER", 2, 0, 0},  // 45
    {"BLOCKQUOTE", 2, 0, 0},  // 46
    {"DD", 2, 0, 0},  // 47
    {"DT", 2, 0, 0},  // 48
    {"LI", 2, 0, 0},  // 49
    {"FORM", 2, 0, 0},  // 50
    {"HR", 2, 1, 0},  // 51
    {"SPLITTER", 2, 0, 0},  // 52
    {"H1", 2, 0, 1},  // 53
    {"H2", 2, 0, 1},  // 54
    {"H3", 2, 0, 1},  // 55
    {"H4", 2, 0, 1},  // 56
    {"H5", 2, 0, 1},  // 57
    {"H6", 2, 0, 1},  // 58
    {"ADDRESS", 2, 0, 0},  // 59
    {"A", 3, 0, 2},  // 60
    {"IMG", 1, 1, 5},  // 61
    {"FONT", 3, 0, 1},  // 62
    {"BASEFONT", 8, 1, 3},  // 63
    {"MAP", 8, 0, 0},  // 64
    {"AREA", 8, 1, 0},  // 65
    {"HTML", 2, 0, 0},  // 66
    {"BODY", 2, 0, 0},  // 67
    {"HEAD", 8, 0, 0},  // 68
    {"TABLE", 4, 0, 0},  // 69
    {"TD", 7, 0, 0},  // 70
    {"TH", 7, 0, 0},  // 71
    {"TBODY", 5, 0, 0},  // 72
    {"THEAD", 5, 0, 0},  // 73
    {"TFOOT", 5, 0, 0},  // 74
    {"CAPTION", 2, 0, 0},  // 75
    {"COL", 8, 1, 5},  // 76
    {"COLGROUP", 8, 0, 0},  // 77
    {"TR", 6, 0, 0},  // 78
    {"TITLE", 8, 0, 3},  // 79
    {"ISINDEX", 8, 0, 3},  // 80
    {"BASE", 8, 1, 3},  // 81
    {"STYLE", 8, 2, 3},  // 82
    {"META", 8, 1, 3},  // 83
    {"LINK", 8, 1, 3},  // 84
    {"SCRIPT", 8, 2, 3},  // 85
    {"COMPONENT", 8, 2, 3},  // 86
    {"REACTOR", 8, 2, 3},  // 87
    {"OPTION", 2, 0, 0},  // 88
    {"OPTGROUP", 2, 0, 0},  // 89
    {"OPTIONS", 2, 0, 0},  // 90
    {"WIDGET", 2, 0, 0},  // 91
    {"PARAM", 8, 1, 3},  // 92
    {"OBJECT", 1, 0, 0},  // 93
    {"FIELDSET", 2, 0, 0},  // 94
    {"LEGEND", 2, 0, 0},  // 95
    {"SPAN", 3, 0, 1},  // 96
    {"LABEL", 3, 0, 0},  // 97
    {"NOBR", 3, 0, 0},  // 98
    {"IFRAME", 2, 0, 0},  // 99
    {"FRAME", 2, 0, 0},  // 100
    {"FRAMESET", 2, 0, 0},  // 101
    {"POPUP", 2, 0, 0},  // 102
    {"INCLUDE", 2, 0, 3},  // 103
    {"PICTURE", 2, 0, 0},  // 104
    {"ICON", 1, 0, 0},  // 105
    {"SECTION", 2, 0, 0},  // 106
    {"ARTICLE", 2, 0, 0},  // 107
    {"ASIDE", 2, 0, 0},  // 108
    {"HGROUP", 2, 0, 0},  // 109
    {"HEADER", 2, 0, 0},  // 110
    {"FOOTER", 2, 0, 0},  // 111
    {"MAIN", 2, 0, 0},  // 112
    {"PAGEFRAME", 2, 0, 0},  // 113
    {"PAGEBOX", 2, 0, 0},  // 114
    {"NAV", 2, 0, 0},  // 115
    {"TOOLBAR", 2, 0, 0},  // 116
    {"MARK", 3, 0, 1},  // 117
    {"PROGRESS", 1, 0, 0},  // 118
    {"METER", 1, 0, 0},  // 119
    {"TIME", 3, 0, 0},  // 120
    {"FIGURE", 2, 0, 0},  // 121
    {"FIGCAPTION", 2, 0, 0},  // 122
    {"DETAILS", 2, 0, 0},  // 123
    {"SUMMARY", 2, 0, 0},  // 124
    {"TEMPLATE", 2, 0, 0},  // 125
    {"SVG", 1, 0, 0},  // 126
    {"G", 1, 0, 0},  // 127
    {"PATH", 1, 0, 0},  // 128
    {"RECT", 1, 0, 0},  // 129
    {"CIRCLE", 1, 0, 0},  // 130
    {"ELLIPSE", 1, 0, 0},  // 131
    {"LINE", 1, 0, 0},  // 132
    {"POLYLINE", 1, 0, 0},  // 133
    {"POLYGON", 1, 0, 0},  // 134
    {"SWITCH", 1, 0, 0},  // 135
    {"USE", 1, 0, 0},  // 136
    {"DEFS", 8, 0, 0},  // 137
    {"MASK", 8, 0, 0},  // 138
    {"RADIALGRADIENT", 1, 0, 0},  // 139
    {"LINEARGRADIENT", 1, 0, 0},  // 140
    {"STOP", 1, 0, 0},  // 141
    {"VIDEO", 2, 0, 0},  // 142
    {"SOURCE", 8, 1, 3},  // 143
    {"CANVAS", 2, 0, 0},  // 144
    {"_SERVICE", 8, 0, 0},  // 145
    {"_FRAGMENT", 8, 0, 0},  // 146
    {"_TOTAL", 3, 0, 0},  // 147
};

// Rows 0 to 147 make 148, with the last one, "_TOTAL", registered and counted like the others.
// Only the number of rows is compared, so exchanging two of them goes unnoticed.
static_assert(std::size(builtin_tags) == tag::builtin_count);

}  // namespace

// Relies on a registry that holds no tags yet: one registered earlier would occupy id 0 and shift
// the whole table.
void register_builtin_tags() {
  tool::auto_lock guard(registry_lock());  // the ids stay consecutive whatever other threads do
  for (const builtin_tag& t : builtin_tags) register_tag(t.name, t.kind, t.content_model, t.flags);
}

void init_tag_table() {
  register_builtin_tags();
  // Comes second so that the built-in tags are registered by the time the builder runs. The lock
  // taken in register_builtin_tags has been released again by then.
  run_tag_styles_builder();
}

}  // namespace html
