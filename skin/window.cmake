# The skin controls as Win32 child windows.
hv_win_library(hv_skin_win ${CMAKE_CURRENT_LIST_DIR}/Skin_Caption_win.cpp ${CMAKE_CURRENT_LIST_DIR}/Skin_Border_win.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SkinFrame_win.cpp)
if(WIN32)
    target_link_libraries(hv_skin_win PUBLIC hv_caption hv_border hv_skinbag_win hv_runtime_win gdi32 user32 msimg32)
endif()

if(WIN32 AND BUILD_TESTING)
    hv_test(skin_window_tests ${CMAKE_CURRENT_LIST_DIR}/Skin_CaptionTest_win.cpp LIBS hv_skin_win hv_test_support_win)
endif()

if(WIN32 AND BUILD_TESTING)
    hv_test(skin_border_tests ${CMAKE_CURRENT_LIST_DIR}/Skin_BorderTest_win.cpp LIBS hv_skin_win hv_test_support_win)
endif()
