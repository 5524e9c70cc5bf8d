# Installing into a temporary prefix gives the program, its desktop entry,
# the pattern file type and the icons.
add_test(NAME tst_install
    COMMAND ${CMAKE_COMMAND} -DBUILD=${CMAKE_BINARY_DIR} -DPREFIX=${CMAKE_CURRENT_BINARY_DIR}/install-root
            -P ${CMAKE_CURRENT_SOURCE_DIR}/install_check.cmake)
