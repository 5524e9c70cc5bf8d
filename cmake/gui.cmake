# The desktop program: board view, windows and program entry.
set(CMAKE_AUTOMOC ON)

add_library(tessaly_gui STATIC)
target_sources(tessaly_gui PRIVATE
    view/boardpicture.cpp view/boardpicture.h)
target_link_libraries(tessaly_gui PUBLIC tessaly_patterns Qt6::Widgets)

add_executable(tessaly app/main.cpp)
target_link_libraries(tessaly PRIVATE tessaly_gui)
