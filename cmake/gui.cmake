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
