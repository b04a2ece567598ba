# Image codecs: libpng for PNG and animated PNG, libwebp (with its animation decoder) for WebP.
find_package(PkgConfig REQUIRED)
pkg_check_modules(GOOL_PNG REQUIRED IMPORTED_TARGET libpng)
pkg_check_modules(GOOL_WEBP REQUIRED libwebp libwebpdemux)
target_include_directories(velko_engine PUBLIC ${GOOL_WEBP_INCLUDE_DIRS})
target_link_libraries(velko_engine PUBLIC PkgConfig::GOOL_PNG)
velko_link_archives(velko_engine PUBLIC webpdemux webp)
