# Windows build: static runtime, GoogleTest from Debian's sources, tests under Wine.
add_compile_options(-ffunction-sections -fdata-sections)
add_link_options(-static -static-libgcc -static-libstdc++ -Wl,--gc-sections)
# The same sources give the same bytes: no link time in the PE header, no
# source or build folder in the code.
add_link_options(-Wl,--no-insert-timestamp)
add_compile_options(-ffile-prefix-map=${PROJECT_SOURCE_DIR}=. -ffile-prefix-map=${CMAKE_BINARY_DIR}=build)

# The distribution tree is staged inside the build tree; tests use it as a
# user would, and `cmake --install` copies it out.
set(HV_DIST_DIR "${CMAKE_BINARY_DIR}/dist")
set(HV_WINEPREFIX "${CMAKE_BINARY_DIR}/wineprefix")
set(HV_PREFIX_SETUP "${PROJECT_SOURCE_DIR}/cmake/wine-prefix-setup")
set(HV_TEST_DRIVE "${CMAKE_BINARY_DIR}/test-drive-q")
set(HV_WINEARCH win32)
set(HV_WINE wine)
configure_file(${PROJECT_SOURCE_DIR}/cmake/wine-run.in ${CMAKE_BINARY_DIR}/wine-run @ONLY
    FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
# A second prefix of a 64-bit Windows (WoW64), for what only it shows: System32
# as a 32-bit program sees it. Only the tests about that run there.
set(HV_WOW64_WINEPREFIX "${CMAKE_BINARY_DIR}/wow64prefix")
block()
    set(HV_WINEPREFIX "${HV_WOW64_WINEPREFIX}")
    set(HV_WINEARCH win64)
    set(HV_WINE /usr/lib/wine/wine64)
    configure_file(${PROJECT_SOURCE_DIR}/cmake/wine-run.in ${CMAKE_BINARY_DIR}/wine-run-wow64 @ONLY
        FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
endblock()
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_BINARY_DIR}/wine-run)

set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
set(gtest_disable_pthreads OFF CACHE BOOL "" FORCE)
add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
include(GoogleTest)

# Places a deliverable in the staged distribution tree and installs it.
function(hv_distribute target subdir)
    set_target_properties(${target} PROPERTIES
        RUNTIME_OUTPUT_DIRECTORY ${HV_DIST_DIR}/${subdir}
        PREFIX "")
    install(TARGETS ${target} RUNTIME DESTINATION ${subdir})
endfunction()
