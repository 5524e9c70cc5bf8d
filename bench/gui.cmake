list(APPEND gui_bench_sources bench_gui.cpp)
