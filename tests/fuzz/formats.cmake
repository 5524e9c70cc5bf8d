# One libFuzzer target for each reader of the shared pattern formats
# (fuzz_rle, fuzz_plaintext, fuzz_life105, fuzz_life106); scripts/fuzz runs
# each on its corpus, tests/fuzz/corpus-<format>.
foreach(format rle plaintext life105 life106)
    add_executable(fuzz_${format}
        fuzz_format.cpp format_check.h
        ${PROJECT_SOURCE_DIR}/engine/boardstate.cpp
        ${PROJECT_SOURCE_DIR}/patterns/patternfile.cpp
        ${TESSALY_FORMAT_SOURCES})
    target_include_directories(fuzz_${format} PRIVATE ${PROJECT_SOURCE_DIR})
    target_compile_definitions(fuzz_${format} PRIVATE FUZZ_FORMAT="${format}")
    target_compile_options(fuzz_${format} PRIVATE ${fuzz_flags})
    target_link_options(fuzz_${format} PRIVATE ${fuzz_flags})
endforeach()
