# The engine's HTTP client reads responses with http-parser.
velko_link_archives(velko_engine PUBLIC http_parser)
# The Lottie player renders through rlottie's C++ interface. Its shared library is small (a
# third of a megabyte, no dependencies beyond the C++ runtime), so it is linked rather than
# opened on first use.
find_package(PkgConfig REQUIRED)
pkg_check_modules(RLOTTIE REQUIRED IMPORTED_TARGET rlottie)
target_link_libraries(velko_engine PUBLIC PkgConfig::RLOTTIE)
