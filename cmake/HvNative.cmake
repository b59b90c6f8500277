# Native build: the platform-free core and its tests.
find_package(GTest REQUIRED)
include(GoogleTest)
find_package(benchmark QUIET)

if(HV_SANITIZE)
    add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=all)
    add_link_options(-fsanitize=address,undefined)
endif()
