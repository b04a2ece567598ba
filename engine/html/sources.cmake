# The engine's HTTP client reads responses with http-parser.
velko_link_archives(velko_engine PUBLIC http_parser)
# The Lottie player renders through rlottie's C++ interface, opened by the first animation
# (html/behaviors/lottie_library.h): Debian ships no archive of it, and a process that shows no
# animation maps none of it. Tests and benchmarks that render with it themselves link it.
find_package(PkgConfig REQUIRED)
pkg_check_modules(RLOTTIE REQUIRED IMPORTED_TARGET rlottie)
target_include_directories(velko_engine PUBLIC ${RLOTTIE_INCLUDE_DIRS})
find_library(RLOTTIE_FILE NAMES rlottie HINTS ${RLOTTIE_LIBRARY_DIRS} REQUIRED)
velko_soname(rlottie_soname ${RLOTTIE_FILE})
target_compile_definitions(velko_engine PRIVATE VELKO_RLOTTIE_LIBRARY="${rlottie_soname}")
