# Platform-free logic of the caption bar: layout, mouse state machine and
# stored properties. The Win32 window drives it.
hv_core_library(hv_caption
    ${CMAKE_CURRENT_LIST_DIR}/CaptionLayout.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CaptionState.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CaptionProperties.cpp)
target_link_libraries(hv_caption PUBLIC hv_propertybag)

if(BUILD_TESTING)
    hv_test(caption_tests
        ${CMAKE_CURRENT_LIST_DIR}/CaptionLayoutTest.cpp
        ${CMAKE_CURRENT_LIST_DIR}/CaptionStateTest.cpp
        ${CMAKE_CURRENT_LIST_DIR}/CaptionPropertiesTest.cpp
        LIBS hv_caption)
endif()

# The border strips' layout and pointer logic.
hv_core_library(hv_border ${CMAKE_CURRENT_LIST_DIR}/BorderLayout.cpp)
if(BUILD_TESTING)
    hv_test(border_tests ${CMAKE_CURRENT_LIST_DIR}/BorderLayoutTest.cpp LIBS hv_border)
endif()

if(BUILD_TESTING)
    hv_test(skinuse_tests ${CMAKE_CURRENT_LIST_DIR}/SkinUseTest.cpp LIBS hv_caption)
endif()
