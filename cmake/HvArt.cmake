# Hashvane's pictures, drawn at build time by the program in tools/art. It is
# compiled with the build machine's own C++ compiler, since the Windows
# build's compiler makes programs that cannot run here.
#
# hv_generate_art(<var>)
#     Builds and runs hv_art; sets <var> to the folder that receives
#     Hashvane.ico, Image1.ico and Image3.ico (${CMAKE_BINARY_DIR}/art).
#     Target hv_art_files makes them; depend on it, and list the files as
#     OBJECT_DEPENDS of the .rc that embeds them.
#
# hv_art_host_program(<name> <var> <sources>...)
#     Compiles the given sources with the drawing layer (tools/art/draw) into
#     ${CMAKE_BINARY_DIR}/art/<name>, for other build-time drawings; sets <var>
#     to the program's path, for the COMMAND and DEPENDS of a custom command.
include_guard(GLOBAL)

# Cached, so every directory that uses the functions sees them, not only the
# first one to include this file.
get_filename_component(art_source_dir "${CMAKE_CURRENT_LIST_DIR}/../tools/art" ABSOLUTE)
get_filename_component(art_root_dir "${CMAKE_CURRENT_LIST_DIR}/.." ABSOLUTE)
set(HV_ART_SOURCE_DIR "${art_source_dir}" CACHE INTERNAL "tools/art")
set(HV_ART_ROOT_DIR "${art_root_dir}" CACHE INTERNAL "source root for the art programs")

function(hv_art_host_program name out_var)
    find_program(HV_HOST_CXX NAMES c++ g++ clang++ DOC "C++ compiler for programs the build runs")
    if(NOT HV_HOST_CXX)
        message(FATAL_ERROR "No C++ compiler for the build machine (c++, g++ or clang++) to draw the pictures with")
    endif()
    file(GLOB draw_sources CONFIGURE_DEPENDS "${HV_ART_SOURCE_DIR}/draw/*.cpp")
    file(GLOB_RECURSE headers CONFIGURE_DEPENDS "${HV_ART_SOURCE_DIR}/*.hpp")
    set(dir "${CMAKE_BINARY_DIR}/art")
    set(program "${dir}/${name}${CMAKE_HOST_EXECUTABLE_SUFFIX}")
    add_custom_command(OUTPUT "${program}"
        COMMAND "${CMAKE_COMMAND}" -E make_directory "${dir}"
        COMMAND "${HV_HOST_CXX}" -std=c++20 -O2 ${HV_WARNINGS}
                -I "${HV_ART_ROOT_DIR}" ${ARGN} ${draw_sources} -o "${program}"
        DEPENDS ${ARGN} ${draw_sources} ${headers}
        COMMENT "Building ${name} for the build machine"
        VERBATIM)
    set(${out_var} "${program}" PARENT_SCOPE)
endfunction()

function(hv_generate_art out_var)
    set(dir "${CMAKE_BINARY_DIR}/art")
    set(${out_var} "${dir}" PARENT_SCOPE)
    # One set of rules however many places ask for the pictures.
    if(TARGET hv_art_files)
        return()
    endif()
    file(GLOB icon_sources CONFIGURE_DEPENDS "${HV_ART_SOURCE_DIR}/icons/*.cpp")
    hv_art_host_program(hv_art program "${HV_ART_SOURCE_DIR}/main.cpp" ${icon_sources})
    set(files "${dir}/Hashvane.ico" "${dir}/Image1.ico" "${dir}/Image3.ico")
    add_custom_command(OUTPUT ${files}
        COMMAND "${program}" "${dir}"
        DEPENDS "${program}"
        COMMENT "Drawing Hashvane's icons"
        VERBATIM)
    add_custom_target(hv_art_files DEPENDS ${files})
endfunction()
