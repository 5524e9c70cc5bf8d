add_library(tessaly_export STATIC view/bitmapfile.cpp view/bitmapfile.h)
target_link_libraries(tessaly_export PUBLIC tessaly_patterns Qt6::Gui)
