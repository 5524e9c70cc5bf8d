# The real program in a virtual X server, driven with xdotool: one CTest test
# per scenario, each with an X server and a program of its own.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
foreach(scenario startup startup_with_pattern startup_with_missing_pattern clicks steps_and_run
                 preset_with_arrow_keys save load_lenient_file export stable_message escape_quits)
    add_test(NAME e2e_${scenario}
        COMMAND Python3::Interpreter ${CMAKE_CURRENT_SOURCE_DIR}/e2e/tessaly_e2e.py
                $<TARGET_FILE:tessaly> ${scenario})
    set_tests_properties(e2e_${scenario} PROPERTIES TIMEOUT 180)
endforeach()
