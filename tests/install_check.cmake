# Runs `cmake --install` into PREFIX and checks what arrived.
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${PREFIX}
                RESULT_VARIABLE result OUTPUT_QUIET)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "cmake --install failed: ${result}")
endif()
foreach(file bin/tessaly share/applications/io.github.tessaly.Tessaly.desktop
             share/mime/packages/tessaly-pattern.xml share/icons/hicolor/16x16/apps/tessaly.png
             share/icons/hicolor/32x32/apps/tessaly.png share/icons/hicolor/48x48/apps/tessaly.png
             share/icons/hicolor/256x256/apps/tessaly.png share/icons/hicolor/scalable/apps/tessaly.svg
             share/tessaly/examples/glider.rle share/tessaly/examples/gosper-glider-gun.rle)
    if(NOT EXISTS ${PREFIX}/${file})
        message(FATAL_ERROR "not installed: ${file}")
    endif()
endforeach()
# PNG signature, then the IHDR width and height: the size the folder names.
foreach(size hex IN ZIP_LISTS "32;256" "00000020;00000100")
    file(READ ${PREFIX}/share/icons/hicolor/${size}x${size}/apps/tessaly.png png LIMIT 24 HEX)
    if(NOT png MATCHES "^89504e470d0a1a0a0000000d49484452${hex}${hex}$")
        message(FATAL_ERROR "the ${size}-pixel icon is not a ${size} x ${size} PNG: ${png}")
    endif()
endforeach()
file(READ ${PREFIX}/share/applications/io.github.tessaly.Tessaly.desktop desktop)
set(types application/x-tessaly-pattern application/x-life-rle application/x-life-plaintext application/x-life-lif
          application/x-life-macrocell)
list(JOIN types ";" listed)
if(NOT desktop MATCHES "\nMimeType=${listed};\n" OR NOT desktop MATCHES "\nExec=tessaly %f\n")
    message(FATAL_ERROR "desktop entry lacks the pattern types or the command")
endif()
# The MIME package defines every type the desktop entry lists, as the
# system's own tool reads it.
find_program(update_mime update-mime-database)
if(update_mime)
    execute_process(COMMAND ${update_mime} ${PREFIX}/share/mime RESULT_VARIABLE result
                    OUTPUT_QUIET ERROR_VARIABLE errors)
    if(NOT result EQUAL 0 OR errors MATCHES "rror|arning")
        message(FATAL_ERROR "update-mime-database refused the pattern types: ${errors}")
    endif()
    foreach(type ${types})
        if(NOT EXISTS ${PREFIX}/share/mime/${type}.xml)
            message(FATAL_ERROR "the MIME package does not define ${type}")
        endif()
    endforeach()
endif()
message(STATUS "installed into ${PREFIX}")
