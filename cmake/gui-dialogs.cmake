add_library(tessaly_dialogs STATIC)
target_link_libraries(tessaly_dialogs PUBLIC tessaly_engine tessaly_artwork Qt6::Widgets)
target_sources(tessaly_dialogs PRIVATE
    ui/customselect.cpp ui/customselect.h
    ui/about.cpp ui/about.h
    ui/formfont.cpp ui/formfont.h)
