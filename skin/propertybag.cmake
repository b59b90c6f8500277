# The property bag of our controls' stored settings, with its text form.
hv_core_library(hv_propertybag PropertyBag.cpp)

if(BUILD_TESTING)
    hv_test(propertybag_tests PropertyBagTest.cpp LIBS hv_propertybag)
endif()

if(HV_FUZZ)
    add_executable(propertybag_fuzz PropertyBagFuzz.cpp)
    target_link_libraries(propertybag_fuzz PRIVATE hv_propertybag)
    target_compile_options(propertybag_fuzz PRIVATE ${HV_WARNINGS} -fsanitize=fuzzer,address,undefined)
    target_link_options(propertybag_fuzz PRIVATE -fsanitize=fuzzer,address,undefined)
endif()
