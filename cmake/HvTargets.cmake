# Helpers shared by both builds.
#
# hv_core_library(name sources...)   platform-free code, built in both builds
# hv_win_library(name sources...)    Win32 layer, Windows build only
# hv_test(name sources... LIBS libs...) a GoogleTest program, discovered by CTest

# HV_WARNINGS goes on the project's own targets only, never on googletest's:
# with HV_WERROR (on in the presets) a warning in our code fails the build.
set(HV_WARNINGS -Wall -Wextra -Wpedantic -Wconversion -Wsign-conversion -Wshadow)
if(HV_WERROR)
    list(APPEND HV_WARNINGS -Werror)
endif()

# For the project's own targets that none of the helpers below makes.
function(hv_own_warnings name)
    target_compile_options(${name} PRIVATE ${HV_WARNINGS})
endfunction()

# The one place of the Windows API's settings. hv_windows_headers: the lean
# headers, no min/max macros, Windows 10's declarations; hv_windows_api adds
# the wide APIs, and every Windows target links it (hanshift.dll, whose
# exports take 8-bit strings, links the headers alone).
if(WIN32)
    add_library(hv_windows_headers INTERFACE)
    target_compile_definitions(hv_windows_headers INTERFACE WIN32_LEAN_AND_MEAN NOMINMAX _WIN32_WINNT=0x0A00)
    add_library(hv_windows_api INTERFACE)
    target_compile_definitions(hv_windows_api INTERFACE UNICODE _UNICODE)
    target_link_libraries(hv_windows_api INTERFACE hv_windows_headers)
endif()

function(hv_core_library name)
    add_library(${name} STATIC ${ARGN})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_compile_options(${name} PRIVATE ${HV_WARNINGS})
endfunction()

function(hv_win_library name)
    if(WIN32)
        add_library(${name} STATIC ${ARGN})
        target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
        target_compile_options(${name} PRIVATE ${HV_WARNINGS})
        target_link_libraries(${name} PUBLIC hv_windows_api)
    endif()
endfunction()

# The locales the Windows tests know, and the ending of a test suite's name
# that pins its tests to one of them (en_US: EnUS, zh_TW: ZhTW).
set(HV_TEST_LOCALES en_US zh_CN zh_TW zh_HK)
function(hv_locale_suite_ending locale out_var)
    string(REPLACE "_" "" joined "${locale}")
    string(SUBSTRING "${joined}" 0 1 first)
    string(SUBSTRING "${joined}" 1 -1 rest)
    string(TOUPPER "${first}" first)
    set(${out_var} "${first}${rest}" PARENT_SCOPE)
endfunction()

# LOCALES runs every test once per listed locale (e.g. zh_TW), with LC_ALL set,
# which under Wine sets the system locale and ANSI code page of the process;
# a test whose suite's name ends in a locale (MainWindowTestEnUS) runs under
# that locale alone.
# RESOURCE_LOCK makes the program's tests take turns with each other.
# OUTPUT_DIR places the test program elsewhere (e.g. inside the staged
# distribution tree, for tests that find files relative to the program).
function(hv_test name)
    cmake_parse_arguments(T "" "OUTPUT_DIR;RESOURCE_LOCK" "LIBS;LABELS;LOCALES" ${ARGN})
    add_executable(${name} ${T_UNPARSED_ARGUMENTS})
    target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest_main)
    target_compile_options(${name} PRIVATE ${HV_WARNINGS})
    if(T_OUTPUT_DIR)
        set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${T_OUTPUT_DIR})
    endif()
    if(WIN32)
        target_link_libraries(${name} PRIVATE hv_windows_api)
        # Tests find the distribution tree of this build beside themselves.
        target_compile_definitions(${name} PRIVATE HV_DIST_DIR="${HV_DIST_DIR}")
        # The project's one version, which the binaries' version records carry.
        target_compile_definitions(${name} PRIVATE HV_VERSION_QUAD="${HV_VERSION_QUAD}"
            HV_HANSHIFT_VERSION_QUAD="${HV_HANSHIFT_VERSION_QUAD}"
            HV_VERSION_MAJOR=${PROJECT_VERSION_MAJOR} HV_VERSION_MINOR=${PROJECT_VERSION_MINOR}
            HV_VERSION_PATCH=${PROJECT_VERSION_PATCH})
        # GCC 12 misreads string concatenation in tests as overlapping copies.
        target_compile_options(${name} PRIVATE -Wno-restrict)
    endif()
    set(labels "")
    if(T_LABELS)
        set(labels LABELS "${T_LABELS}")
    endif()
    # Tests that share a file of their own (e.g. a skin beside the program)
    # take turns.
    if(T_RESOURCE_LOCK)
        list(APPEND labels RESOURCE_LOCK ${T_RESOURCE_LOCK})
    endif()
    if(T_LOCALES)
        foreach(locale IN LISTS T_LOCALES)
            set(pinned_elsewhere "")
            foreach(other IN LISTS HV_TEST_LOCALES)
                if(NOT other STREQUAL locale)
                    hv_locale_suite_ending(${other} ending)
                    list(APPEND pinned_elsewhere "*${ending}.*")
                endif()
            endforeach()
            list(JOIN pinned_elsewhere ":" pinned_elsewhere)
            gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 120
                TEST_PREFIX "${locale}/"
                TEST_FILTER "*-${pinned_elsewhere}"
                PROPERTIES ${labels} ENVIRONMENT "LC_ALL=${locale}.UTF-8"
                    # Wine keeps the user's locale settings in the prefix's
                    # registry and rewrites them when a process of another
                    # locale starts: tests of different locales take turns.
                    RESOURCE_LOCK wine-user-locale)
        endforeach()
    else()
        gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 120
            PROPERTIES ${labels} TIMEOUT 600)
    endif()
endfunction()
