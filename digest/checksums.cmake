# Checksum lists (platform-free): reading published lists, the names they
# give, the lines of a verification, and the lists and reports "save" writes
# (from the values a folder report kept).
set(hv_checksums_sources ChecksumList.cpp ChecksumListText.cpp ChecksumListReader.cpp ChecksumNames.cpp
    ChecksumReport.cpp ChecksumWrite.cpp ReportedFolder.cpp)
hv_core_library(hv_checksums ${hv_checksums_sources})
target_link_libraries(hv_checksums PUBLIC hv_digest hv_runtime)

if(BUILD_TESTING)
    # Debian's own md5sum and its kin run beside the native build only.
    set(hv_checksums_tool_tests "")
    if(NOT WIN32)
        set(hv_checksums_tool_tests ChecksumToolsTest.cpp)
    endif()
    hv_test(checksums_tests ChecksumListTest.cpp ChecksumListReaderTest.cpp ChecksumNamesTest.cpp
        ChecksumReportTest.cpp ChecksumWriteTest.cpp ReportedFolderTest.cpp ${hv_checksums_tool_tests} LIBS hv_checksums)
endif()

if(HV_FUZZ)
    # The sources themselves, so the fuzzer sees their coverage.
    add_executable(checksumlist_fuzz ChecksumListFuzz.cpp ${hv_checksums_sources} HexText.cpp
        ${PROJECT_SOURCE_DIR}/runtime/Utf8Text.cpp)
    target_include_directories(checksumlist_fuzz PRIVATE ${PROJECT_SOURCE_DIR})
    target_compile_options(checksumlist_fuzz PRIVATE ${HV_WARNINGS} -fsanitize=fuzzer,address,undefined)
    target_link_options(checksumlist_fuzz PRIVATE -fsanitize=fuzzer,address,undefined)
endif()
