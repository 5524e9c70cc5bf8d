# The fuzz target's checks as an ordinary test: every saved input of the
# pattern reader's fuzzer (its seed corpus and the inputs that once failed)
# is read again in the sanitized test build. No libFuzzer needed.
add_executable(tst_fuzz_regression fuzz/fuzz_regression.cpp fuzz/pattern_check.h)
set_target_properties(tst_fuzz_regression PROPERTIES AUTOMOC OFF)
target_link_libraries(tst_fuzz_regression PRIVATE tessaly_patterns)
add_test(NAME tst_fuzz_regression
         COMMAND tst_fuzz_regression ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/corpus
                                     ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/crashes)
