# Unpacks a package of the npm registry into the build tree (never into the source tree).
# velko_npm_package(<name> <version> <out-var>) sets <out-var> to the unpacked package folder.
function(velko_npm_package name version out_var)
  # One prefix per package: npm prunes what its prefix's manifest does not list,
  # so a second install into a shared prefix would delete the first.
  string(REPLACE "/" "_" stamp_name "${name}@${version}")
  set(prefix ${CMAKE_BINARY_DIR}/npm/${stamp_name})
  set(dir ${prefix}/node_modules/${name})
  set(stamp ${prefix}/installed.stamp)
  if(NOT EXISTS ${stamp})
    file(MAKE_DIRECTORY ${prefix})
    message(STATUS "npm: unpacking ${name}@${version}")
    # The version is exact, so what npm's cache holds of it is what the registry would send: it
    # is taken without asking the registry again (half of an unpacking's time).
    execute_process(
      COMMAND npm install --no-save --no-audit --no-fund --ignore-scripts --prefer-offline --prefix ${prefix}
        ${name}@${version}
      RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE err)
    if(NOT rc EQUAL 0)
      message(FATAL_ERROR "npm install ${name}@${version} failed: ${err}")
    endif()
    file(WRITE ${stamp} "${version}\n")
  endif()
  set(${out_var} ${dir} PARENT_SCOPE)
endfunction()
