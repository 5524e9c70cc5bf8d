# Checks that the scripts which build into build/ and start the program name
# the program's place in a build folder (PROGRAM, inside BUILD).
#   cmake -DPROGRAM=... -DBUILD=... -DSOURCE=... -P scripts_check.cmake
file(RELATIVE_PATH relative "${BUILD}" "${PROGRAM}")
foreach(script run screenshot)
    file(READ "${SOURCE}/scripts/${script}" text)
    string(FIND "${text}" "\"$root/build/${relative}\"" at)
    if(at EQUAL -1)
        message(FATAL_ERROR "scripts/${script} does not start \"$root/build/${relative}\"")
    endif()
endforeach()
message(STATUS "scripts start build/${relative}")
