# Libraries linked from their archives. Each shared library costs every process start the
# mapping, symbol lookups and relocation of a whole file (about a fifth of a millisecond apiece
# here; cairo's and libXcursor's bring the X11 client libraries along), while an archive adds
# only the objects the engine calls. ICU's data stay in their shared library (its code is
# linked here); libraries needed only by some runs are opened on first use instead
# (winapi/src/loader/).
# The archives' symbols are kept out of the program's exports, so that a shared library a
# program also loads (HarfBuzz with its own FreeType, a benchmark's peer, the display library)
# keeps to its own copy.
# velko_link_archives(<target> <PUBLIC|PRIVATE> <name>...) links lib<name>.a, in order.
function(velko_link_archives target scope)
  foreach(name ${ARGN})
    find_library(VELKO_ARCHIVE_${name} NAMES lib${name}.a REQUIRED)
    target_link_libraries(${target} ${scope} ${VELKO_ARCHIVE_${name}})
    target_link_options(${target} INTERFACE -Wl,--exclude-libs,lib${name}.a)
  endforeach()
endfunction()
