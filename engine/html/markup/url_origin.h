// What a URL's scheme says about where it leads: the network (http and https only), this
// machine and the application (no scheme, file, home, res, this and the built-in resources), or
// nowhere of its own (data and about, whose documents take the origin of whoever opened them).
// Serving, style sheets and links all judge by these rules.
#pragma once

#include "tool/url/url.h"

namespace html {

// Only these go to the network, whatever other schemes carry a host and a port.
bool is_network_url(const tool::url& u);
// What the system shell may open for a remote document: a web page or a mail to write.
bool is_web_or_mail_address(const tool::url& u);
// Resources of this machine that a remote document may not load or navigate to.
bool reaches_local_resource(const tool::url& u);
// A document of this URL is remote on its own: its scheme is neither local nor one that takes
// its opener's origin.
bool is_remote_url(const tool::url& u);

}  // namespace html
