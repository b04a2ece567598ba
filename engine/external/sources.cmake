# The TLS layer over the event loop: mbedTLS (no pkg-config file), and the built-in trust
# anchors taken from the Debian ca-certificates package into the build tree.
velko_link_archives(velko_engine PUBLIC mbedtls mbedx509 mbedcrypto)

set(uv_tls_roots ISRG_Root_X1 ISRG_Root_X2)
set(uv_tls_roots_pem "")
foreach(root ${uv_tls_roots})
  set(root_file /usr/share/ca-certificates/mozilla/${root}.crt)
  if(NOT EXISTS ${root_file})
    message(FATAL_ERROR "${root_file} is missing: install the ca-certificates package")
  endif()
  file(READ ${root_file} root_pem)
  string(APPEND uv_tls_roots_pem "${root_pem}")
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${root_file})
endforeach()
file(CONFIGURE OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/generated/external/uv-tls/builtin_roots.inc
  CONTENT "R\"pem(${uv_tls_roots_pem})pem\"\n" @ONLY)
