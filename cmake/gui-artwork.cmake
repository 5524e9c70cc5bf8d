add_library(tessaly_artwork STATIC ui/artwork.cpp ui/artwork.h)
target_link_libraries(tessaly_artwork PUBLIC tessaly_engine Qt6::Widgets)
