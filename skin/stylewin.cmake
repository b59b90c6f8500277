# The window style class: its platform-free logic and the Win32 window it
# acts on.
hv_core_library(hv_stylewin ${CMAKE_CURRENT_LIST_DIR}/ChangeWhenRun.cpp)
target_link_libraries(hv_stylewin PUBLIC hv_runtime)

hv_win_library(hv_stylewin_win ${CMAKE_CURRENT_LIST_DIR}/ChangeWhenRun_win.cpp)
if(WIN32)
    target_link_libraries(hv_stylewin_win PUBLIC hv_stylewin hv_runtime_win user32)
endif()

if(BUILD_TESTING)
    hv_test(stylewin_tests ${CMAKE_CURRENT_LIST_DIR}/ChangeWhenRunTest.cpp LIBS hv_stylewin)
    if(WIN32)
        hv_test(stylewin_win_tests ${CMAKE_CURRENT_LIST_DIR}/ChangeWhenRunTest_win.cpp LIBS hv_stylewin_win)
    endif()
endif()
