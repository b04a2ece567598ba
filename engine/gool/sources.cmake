# Image codecs: libpng for PNG and animated PNG, libwebp (with its animation decoder) for WebP.
find_package(PkgConfig REQUIRED)
pkg_check_modules(GOOL_IMAGE_CODECS REQUIRED IMPORTED_TARGET libpng libwebp libwebpdemux)
target_link_libraries(velko_engine PUBLIC PkgConfig::GOOL_IMAGE_CODECS)
