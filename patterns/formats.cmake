# The pattern formats people share (RLE, Plaintext, Life 1.05, Life 1.06)
# and their rules: part of tessaly_patterns, standard library only. The
# fuzz targets compile the same list into themselves.
set(TESSALY_FORMAT_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/formats.cpp ${CMAKE_CURRENT_LIST_DIR}/formats.h
    ${CMAKE_CURRENT_LIST_DIR}/formatreader.h
    ${CMAKE_CURRENT_LIST_DIR}/messagetext.h
    ${CMAKE_CURRENT_LIST_DIR}/rule.cpp ${CMAKE_CURRENT_LIST_DIR}/rule.h
    ${CMAKE_CURRENT_LIST_DIR}/textreader.cpp ${CMAKE_CURRENT_LIST_DIR}/textreader.h
    ${CMAKE_CURRENT_LIST_DIR}/rlereader.cpp
    ${CMAKE_CURRENT_LIST_DIR}/plaintextreader.cpp
    ${CMAKE_CURRENT_LIST_DIR}/lifereaders.cpp)
target_sources(tessaly_patterns PRIVATE ${TESSALY_FORMAT_SOURCES})
