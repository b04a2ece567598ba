// The registered clipboard formats the engine exchanges, registered on first use.
#include "html/view/clipboard.h"

namespace html::clipboard {

UINT html_format() {
  static const UINT format = RegisterClipboardFormatW(u"HTML Format");
  return format;
}

UINT url_format() {
  static const UINT format = RegisterClipboardFormatW(u"UniformResourceLocatorW");
  return format;
}

UINT file_descriptor_format() {
  static const UINT format = RegisterClipboardFormatW(u"FileGroupDescriptorW");
  return format;
}

UINT file_contents_format() {
  static const UINT format = RegisterClipboardFormatW(u"FileContents");
  return format;
}

UINT json_format() {
  static const UINT format = RegisterClipboardFormatW(u"application/json");
  return format;
}

}  // namespace html::clipboard
