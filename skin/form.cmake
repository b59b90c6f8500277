# The skinned form every window of ours stands on.
hv_win_library(hv_form_win ${CMAKE_CURRENT_LIST_DIR}/SkinnedForm_win.cpp)
if(WIN32)
    target_link_libraries(hv_form_win PUBLIC hv_skin_win hv_script_win hv_runtime_win comctl32)
endif()
