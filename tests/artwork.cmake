tessaly_test(tst_artwork ui/tst_artwork.cpp LIBS tessaly_artwork)
