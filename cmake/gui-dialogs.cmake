add_library(tessaly_dialogs STATIC)
target_link_libraries(tessaly_dialogs PUBLIC tessaly_engine tessaly_artwork Qt6::Widgets)
