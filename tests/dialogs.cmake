tessaly_test(tst_customselect ui/tst_customselect.cpp LIBS tessaly_dialogs)
tessaly_test(tst_about ui/tst_about.cpp LIBS tessaly_dialogs)
