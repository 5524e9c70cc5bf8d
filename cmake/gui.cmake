# The desktop program: board view, windows and program entry.
set(CMAKE_AUTOMOC ON)

include(cmake/gui-artwork.cmake)
include(cmake/gui-export.cmake)
include(cmake/gui-dialogs.cmake)

add_library(tessaly_gui STATIC
    view/boardpicture.cpp view/boardpicture.h
    view/imagecontrol.cpp view/imagecontrol.h
    ui/filedialog.cpp ui/filedialog.h
    ui/infoform.cpp ui/infoform.h
    ui/mainwindow.cpp ui/mainwindow.h
    ui/messages.cpp ui/messages.h
    ui/runcontrol.cpp ui/runcontrol.h
    ui/startup.cpp ui/startup.h)
target_link_libraries(tessaly_gui PUBLIC tessaly_patterns tessaly_artwork tessaly_export
                                         tessaly_dialogs Qt6::Widgets)

add_executable(tessaly app/main.cpp)
target_link_libraries(tessaly PRIVATE tessaly_gui)

# Installation: the program, its desktop entry, the pattern file type and the
# application icon at 16, 32 and 48 pixels.
include(GNUInstallDirs)
add_executable(tessaly_write_icons packaging/writeicons.cpp)
target_link_libraries(tessaly_write_icons PRIVATE tessaly_artwork)
set(icon_folder ${CMAKE_CURRENT_BINARY_DIR}/icons)
set(icon_files ${icon_folder}/16x16/tessaly.png ${icon_folder}/32x32/tessaly.png
               ${icon_folder}/48x48/tessaly.png)
add_custom_command(OUTPUT ${icon_files}
    COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=0
            $<TARGET_FILE:tessaly_write_icons> ${icon_folder}
    DEPENDS tessaly_write_icons
    COMMENT "Drawing the application icons")
add_custom_target(tessaly_icons ALL DEPENDS ${icon_files})

install(TARGETS tessaly RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES packaging/tessaly.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES packaging/tessaly-pattern.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages)
foreach(size 16 32 48)
    install(FILES ${icon_folder}/${size}x${size}/tessaly.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
