# Image codecs: libpng for PNG and animated PNG, libwebp (with its animation decoder) for WebP.
find_package(PkgConfig REQUIRED)
pkg_check_modules(GOOL_PNG REQUIRED libpng)
pkg_check_modules(GOOL_WEBP REQUIRED libwebp libwebpdemux)
target_include_directories(velko_engine PUBLIC ${GOOL_PNG_INCLUDE_DIRS} ${GOOL_WEBP_INCLUDE_DIRS})
velko_link_archives(velko_engine PUBLIC png16 webpdemux webp)
