# The folder walk: its rules (platform-free) and the file-system source.
hv_core_library(hv_folderwalk FolderWalk.cpp)
target_link_libraries(hv_folderwalk PUBLIC hv_runtime)

hv_win_library(hv_folderwalk_win ListFolderFiles_win.cpp)
if(WIN32)
    target_link_libraries(hv_folderwalk_win PUBLIC hv_folderwalk hv_runtime_win)
endif()

if(BUILD_TESTING)
    hv_test(folderwalk_tests FolderWalkTest.cpp LIBS hv_folderwalk)
    if(WIN32)
        # A tree with a link back to its own root, for the walk's cycle guard.
        # Wine follows Unix symbolic links, so it sees a folder cycle.
        set(cycle ${CMAKE_BINARY_DIR}/fixtures/cycle)
        file(MAKE_DIRECTORY ${cycle}/sub)
        file(WRITE ${cycle}/a.txt "a\n")
        file(WRITE ${cycle}/sub/b.txt "b\n")
        if(NOT IS_SYMLINK ${cycle}/sub/back)
            file(CREATE_LINK .. ${cycle}/sub/back SYMBOLIC)
        endif()
        hv_test(folderwalk_win_tests ListFolderFilesTest_win.cpp LIBS hv_folderwalk_win hv_test_support_win)
        target_compile_definitions(folderwalk_win_tests PRIVATE HV_CYCLE_FIXTURE="${cycle}")
    endif()
endif()
