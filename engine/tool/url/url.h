// The parsed URL the engine passes around: documents keep their address in one, requests are
// made from one, references are resolved against one. The parser is lenient (it never fails and
// takes Windows paths in place of URLs); all URL text is narrow, normally UTF-8, and the wide
// operations convert at the edge.
#pragma once

#include <cstdint>

#include "tool/text/string.h"

namespace tool {

class url {
public:
  string href;  // the text parsed, every backslash turned into '/'
  string scheme;  // lower-cased; empty when the text has none
  bool has_authority = false;  // "//" followed the scheme or began the text
  string host;  // lower-cased, without the brackets of a bracketed host
  int32_t port = 0;  // explicit or the scheme's default; 0 unknown; -1 for "data"
  int32_t default_port = 0;  // the scheme's default port, 0 when it has none
  string path;  // as written, not decoded
  string anchor;  // the fragment, without '#'
  string query;  // without '?'
  string user;  // percent-decoded
  string password;  // percent-decoded

  url() = default;
  explicit url(chars text) { parse(text); }

  // Parsing (url_parse.cpp): clears the record and fills it from the text; always true.
  bool parse(chars text);
  // Resets every field above (a field added there is reset here too).
  void clear();

  // Composing (url_compose.cpp).
  string compose(bool path_only = false, bool without_anchor = false) const;
  // Scheme, "//", host and a non-default port, without the path.
  string origin() const;
  // The host (in brackets when it holds ':') and ":port" when the port is not the scheme's default.
  string host_and_port() const;
  // The target of an HTTP request line.
  string path_and_query() const;

  bool is_absolute() const;
  bool is_local() const;

  // Resolving (url_resolve.cpp): this record made absolute in place against base.
  void make_absolute(const url& base);
  // The reference made absolute against the base and composed with its anchor.
  static string resolve(chars base, chars reference);
  // Joining as documents do (url_combine.cpp): "data:" URLs and absolute URLs come back
  // unchanged, a bare file-system path ("C:\dir\a.htm") becomes a "file:" URL, anything
  // else is resolved against the base.
  static string combine(chars base, chars relative);
  // The same for wide text, which is taken as UTF-8.
  static string combine_slice_w(chars base, wchars relative);
  // Removes "." and ".." segments from the path.
  void normalize_path();

  // The path up to and with its last '/', after it, and the file name after its last '.'.
  string dir() const;
  string filename() const;
  string extension() const;

  // Percent-encoding (url_escape.cpp): the general, component and path sets. Wide text goes
  // through UTF-8 first.
  static string escape(chars text);
  static string escape(wchars text);
  static string escape_component(chars text);
  static string escape_component(wchars text);
  static string escape_path(chars text);
  static string escape_path(wchars text);
  // The path set less '#', for paths that become whole file URLs.
  static string escape_file_path(chars text);
  // The bytes spelled by the text's escapes; unescape_w decodes them as UTF-8.
  static string unescape(chars text);
  static ustring unescape_w(chars text);

  // File paths (url_file_path.cpp). A "file://" URL of a path, its '#' encoded so that it
  // parses back as path and not fragment; text that is one already comes back as it is.
  static string file_url_from_path(wchars path);
  static string file_url_from_path(chars path);
  // The full path of a "file://" or "home://" URL; empty when the decoded path holds a zero or
  // climbs above its start, and for a "home://" URL whose path lies outside the executable's
  // folder. Other text comes back as a path unchanged.
  static ustring to_file_path_a(chars text);
  static ustring to_file_path_w(wchars text);
  // The percent-decoded path has a ".." (between "/" or "\\") that climbs above its start.
  static bool path_climbs_out(chars encoded);

  // The default-port table: the port of a lower-case scheme, 0 when the scheme is not in it.
  static int32_t scheme_port(chars scheme);
};

// Relative paths for the script path module (url_relative_path.cpp). The length of the leading
// folder part that target and base share, ASCII case ignored.
int common_dir_length(chars target, chars base);
// target written relative to the folder base; target unchanged when they share nothing.
string relative_path(chars target, chars base);

}  // namespace tool
