tessaly_test(tst_bitmapfile view/tst_bitmapfile.cpp LIBS tessaly_export)
tessaly_test(tst_extension patterns/tst_extension.cpp LIBS tessaly_patterns)
