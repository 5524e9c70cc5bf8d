# The shared pattern formats: rules, readers and the RLE writer, golly's
# pattern collection, and the fuzz targets' saved inputs.
tessaly_test(tst_rule patterns/tst_rule.cpp LIBS tessaly_patterns)
tessaly_test(tst_formats patterns/tst_formats.cpp LIBS tessaly_patterns)
tessaly_test(tst_golly patterns/tst_golly.cpp LIBS tessaly_patterns)

# Every saved input of each format's fuzz target (its seed corpus and the
# inputs that once failed) is checked again in the sanitized test build.
add_executable(tst_fuzz_formats fuzz/fuzz_formats_regression.cpp fuzz/format_check.h)
set_target_properties(tst_fuzz_formats PROPERTIES AUTOMOC OFF)
target_link_libraries(tst_fuzz_formats PRIVATE tessaly_patterns)
foreach(format rle plaintext life105 life106)
    add_test(NAME tst_fuzz_regression_${format}
             COMMAND tst_fuzz_formats ${format} ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/corpus-${format}
                                                ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/crashes-${format})
endforeach()
