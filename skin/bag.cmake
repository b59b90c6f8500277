# The skin bag and its file (platform-free), and the Win32 side: reading the
# skin file, bitmap holders, the on-top class.
hv_core_library(hv_skinbag SkinBag.cpp)

hv_win_library(hv_skinbag_win SkinFile_win.cpp Skin_clsBitmap_win.cpp Skin_clsOnTop_win.cpp)
if(WIN32)
    target_link_libraries(hv_skinbag_win PUBLIC hv_skinbag hv_runtime_win gdi32 user32)
endif()

if(BUILD_TESTING)
    hv_test(skinbag_tests SkinBagTest.cpp LIBS hv_skinbag)
    if(WIN32)
        hv_test(skinbag_win_tests Skin_clsBitmapTest_win.cpp SkinFileTest_win.cpp Skin_clsOnTopTest_win.cpp
            LIBS hv_skinbag_win hv_test_support_win)
    endif()
endif()

if(HV_FUZZ)
    add_executable(skinbag_fuzz SkinBagFuzz.cpp SkinBag.cpp)
    target_include_directories(skinbag_fuzz PRIVATE ${PROJECT_SOURCE_DIR})
    target_compile_options(skinbag_fuzz PRIVATE ${HV_WARNINGS} -fsanitize=fuzzer,address,undefined)
    target_link_options(skinbag_fuzz PRIVATE -fsanitize=fuzzer,address,undefined)
endif()

# The skin builder and the default skin's art are programs the build runs, so
# they are compiled for the build machine, like the project's other pictures.
# The Windows build places the skin in the distribution tree; the native
# build makes it for the tests that look at the art.
if(WIN32 OR BUILD_TESTING)
    include(${PROJECT_SOURCE_DIR}/cmake/HvArt.cmake)
    set(skinbuild_dir ${PROJECT_SOURCE_DIR}/tools/skinbuild)
    set(skinbuild_sources ${skinbuild_dir}/Manifest.cpp ${skinbuild_dir}/BmpFile.cpp ${skinbuild_dir}/SkinCheck.cpp
        ${skinbuild_dir}/Preview.cpp)
    hv_art_host_program(hv_skinbuild skinbuild_program ${skinbuild_dir}/main.cpp ${skinbuild_sources}
        ${CMAKE_CURRENT_SOURCE_DIR}/SkinBag.cpp)
    hv_art_host_program(hv_skinart skinart_program ${PROJECT_SOURCE_DIR}/tools/skinart/main.cpp
        ${PROJECT_SOURCE_DIR}/tools/skinart/SkinArt.cpp)
    # The helper follows the drawing layer's headers; these are the skin's own.
    file(GLOB skinbuild_headers CONFIGURE_DEPENDS ${skinbuild_dir}/*.hpp)
    add_custom_command(OUTPUT ${skinbuild_program} APPEND
        DEPENDS ${skinbuild_headers} ${CMAKE_CURRENT_SOURCE_DIR}/SkinBag.hpp ${CMAKE_CURRENT_SOURCE_DIR}/SkinBagKeys.hpp)
    add_custom_command(OUTPUT ${skinart_program} APPEND DEPENDS ${PROJECT_SOURCE_DIR}/tools/skinart/SkinArt.hpp)

    set(skin_art_dir ${CMAKE_BINARY_DIR}/art/skin)
    if(WIN32)
        set(skin_file ${HV_DIST_DIR}/Hashvane/Skins/Skin20.dll)
    else()
        set(skin_file ${skin_art_dir}/Skin20.dll)
    endif()
    get_filename_component(skin_file_dir ${skin_file} DIRECTORY)
    add_custom_command(OUTPUT ${skin_art_dir}/skin.manifest
        COMMAND ${skinart_program} ${skin_art_dir}
        DEPENDS ${skinart_program}
        COMMENT "Drawing the default skin"
        VERBATIM)
    # preview.bmp: the skin on a 500-pixel window, to look at.
    add_custom_command(OUTPUT ${skin_file} ${skin_art_dir}/preview.bmp
        COMMAND ${CMAKE_COMMAND} -E make_directory ${skin_file_dir}
        COMMAND ${skinbuild_program} ${skin_art_dir}/skin.manifest ${skin_file} --preview ${skin_art_dir}/preview.bmp
        DEPENDS ${skinbuild_program} ${skin_art_dir}/skin.manifest
        COMMENT "Building the default skin"
        VERBATIM)
    add_custom_target(hv_skin ALL DEPENDS ${skin_file})
    if(WIN32)
        install(FILES ${skin_file} DESTINATION Hashvane/Skins)
    endif()

    if(BUILD_TESTING AND NOT WIN32)
        add_library(hv_skinbuild_core STATIC ${skinbuild_sources})
        target_include_directories(hv_skinbuild_core PUBLIC ${PROJECT_SOURCE_DIR})
        target_compile_options(hv_skinbuild_core PRIVATE ${HV_WARNINGS})
        target_link_libraries(hv_skinbuild_core PUBLIC hv_skinbag)
        hv_test(skinbuild_tests ${skinbuild_dir}/SkinBuildTest.cpp LIBS hv_skinbuild_core)
        target_compile_definitions(skinbuild_tests PRIVATE HV_DEFAULT_SKIN="${skin_file}")
        add_dependencies(skinbuild_tests hv_skin)
    endif()
    if(BUILD_TESTING AND WIN32)
        target_compile_definitions(skinbag_win_tests PRIVATE HV_DEFAULT_SKIN="${skin_file}")
        add_dependencies(skinbag_win_tests hv_skin)
    endif()
endif()
