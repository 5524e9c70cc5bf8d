# Runs `cmake --install` into PREFIX and checks what arrived.
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${PREFIX}
                RESULT_VARIABLE result OUTPUT_QUIET)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "cmake --install failed: ${result}")
endif()
foreach(file bin/tessaly share/applications/tessaly.desktop share/mime/packages/tessaly-pattern.xml
             share/icons/hicolor/16x16/apps/tessaly.png share/icons/hicolor/32x32/apps/tessaly.png
             share/icons/hicolor/48x48/apps/tessaly.png)
    if(NOT EXISTS ${PREFIX}/${file})
        message(FATAL_ERROR "not installed: ${file}")
    endif()
endforeach()
file(READ ${PREFIX}/share/icons/hicolor/32x32/apps/tessaly.png png LIMIT 24 HEX)
# PNG signature, then the IHDR width and height: 32 x 32.
if(NOT png MATCHES "^89504e470d0a1a0a0000000d4948445200000020" OR NOT png MATCHES "00000020$")
    message(FATAL_ERROR "the 32-pixel icon is not a 32 x 32 PNG: ${png}")
endif()
file(READ ${PREFIX}/share/applications/tessaly.desktop desktop)
if(NOT desktop MATCHES "\nMimeType=application/x-tessaly-pattern;\n" OR NOT desktop MATCHES "\nExec=tessaly %f\n")
    message(FATAL_ERROR "desktop entry lacks the pattern type or the command")
endif()
message(STATUS "installed into ${PREFIX}")
