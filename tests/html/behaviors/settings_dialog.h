// The settings dialog of the control tests: a name, a password, the port as an integer from 1
// to 65535, a stepped number, an about link (beside a disabled one and one without "href"),
// OK and Cancel.
#pragma once

namespace controls_test {

inline const char* const settings_dialog_page =
    "<style>body{margin:0} a{display:inline-block;width:80px;height:20px}</style>"
    "<input id=name value=server><input type=password id=secret>"
    "<input type=integer id=port min=1 max=65535 step=1 value=8080>"
    "<input type=number id=scale step=0.25 min=0 max=10 value=1>"
    "<a id=about href='about.htm'>About</a><a id=off href='#x' disabled>Off</a>"
    "<a id=bare style='behavior:hyperlink'>Bare</a>"
    "<button id=ok>OK</button><button id=cancel>Cancel</button>";

}  // namespace controls_test
