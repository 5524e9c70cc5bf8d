# cmake -DPROGRAM=<tessaly> -DPATTERN=<file> -DSUMMARY=<line> -P headless_check.cmake
# Runs `tessaly --headless --stop-on-repeat PATTERN` and fails unless no
# display is configured, the run ends with status 0, prints SUMMARY as its
# only output and nothing on standard error.
foreach(name DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM)
    if(DEFINED ENV{${name}})
        message(FATAL_ERROR "${name} is set: the run would not be without a display")
    endif()
endforeach()
execute_process(COMMAND ${PROGRAM} --headless --stop-on-repeat ${PATTERN}
                RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors)
if(NOT status STREQUAL "0" OR NOT output STREQUAL "${SUMMARY}\n" OR NOT errors STREQUAL "")
    message(FATAL_ERROR "status ${status}\nstandard output:\n${output}\nstandard error:\n${errors}")
endif()
