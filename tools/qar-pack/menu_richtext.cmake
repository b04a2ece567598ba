# Writes the rich-text editor's context menu (OUT): the edit menu's items (EDIT_MENU), the part
# of PARTS after its "before" marker right after the menu's opening tag, the part after its
# "after" marker right before the closing one.
file(READ ${EDIT_MENU} menu)
file(READ ${PARTS} parts)
string(FIND "${parts}" "<!-- before -->\n" before_at)
string(FIND "${parts}" "<!-- after -->\n" after_at)
if(before_at LESS 0 OR after_at LESS before_at)
  message(FATAL_ERROR "${PARTS}: the before and after markers are missing")
endif()
math(EXPR before_from "${before_at} + 16")
math(EXPR before_length "${after_at} - ${before_from}")
math(EXPR after_from "${after_at} + 15")
string(SUBSTRING "${parts}" ${before_from} ${before_length} before)
string(SUBSTRING "${parts}" ${after_from} -1 after)
string(REGEX REPLACE "(<menu[^>]*>\n)" "\\1${before}" menu "${menu}")
string(REPLACE "</menu>" "${after}</menu>" menu "${menu}")
file(WRITE ${OUT} "${menu}")
