# cmake -DBUILD=<build folder> -DWORK=<folder> -DCPACK=<cpack> -DVERSION=<x.y.z> -DPATTERN=<file>
#       -DSUMMARY=<line> -P package_check.cmake
# Makes the Debian package of BUILD with CPack in WORK, as scripts/package
# does for a release build, and checks it: its name, its computed
# dependencies, what it holds, lintian (no errors), the desktop entry and the
# metainfo as their validators read them, and the program unpacked into a
# root of its own, run with --help, --version and --headless on PATTERN
# (printing SUMMARY) with no display.
foreach(name DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM)
    if(DEFINED ENV{${name}})
        message(FATAL_ERROR "${name} is set: the runs would not be without a display")
    endif()
endforeach()

# Every file of the package, as regular expressions for the paths after
# "./" that `dpkg-deb -c` lists (folders left out): each path matches one,
# each matches a path. A folder of any files is one line, as
# usr/share/tessaly/examples/.+ would be.
set(expected_files
    usr/bin/tessaly
    usr/share/applications/io\\.github\\.tessaly\\.Tessaly\\.desktop
    usr/share/doc/tessaly/LICENSE
    usr/share/doc/tessaly/README\\.md
    usr/share/doc/tessaly/changelog\\.gz
    usr/share/doc/tessaly/copyright
    usr/share/icons/hicolor/16x16/apps/tessaly\\.png
    usr/share/icons/hicolor/24x24/apps/tessaly\\.png
    usr/share/icons/hicolor/32x32/apps/tessaly\\.png
    usr/share/icons/hicolor/48x48/apps/tessaly\\.png
    usr/share/icons/hicolor/64x64/apps/tessaly\\.png
    usr/share/icons/hicolor/128x128/apps/tessaly\\.png
    usr/share/icons/hicolor/256x256/apps/tessaly\\.png
    usr/share/icons/hicolor/scalable/apps/tessaly\\.svg
    usr/share/man/man1/tessaly\\.1\\.gz
    usr/share/metainfo/io\\.github\\.tessaly\\.Tessaly\\.metainfo\\.xml
    usr/share/mime/packages/tessaly-pattern\\.xml
    usr/share/tessaly/examples/[a-z0-9-]+\\.rle
)
# The options --help lists for --headless.
set(headless_options --rule --size --wrap --generations --csv --output --stop-on-repeat --identify)

function(run)
    cmake_parse_arguments(ARG "" "OUT;ERR" "COMMAND" ${ARGN})
    execute_process(COMMAND ${ARG_COMMAND} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
    if(NOT status EQUAL 0)
        list(JOIN ARG_COMMAND " " shown)
        message(FATAL_ERROR "${shown}: status ${status}\n${out}${err}")
    endif()
    if(ARG_OUT)
        set(${ARG_OUT} "${out}" PARENT_SCOPE)
    endif()
    if(ARG_ERR)
        set(${ARG_ERR} "${err}" PARENT_SCOPE)
    endif()
endfunction()

find_program(DPKG dpkg)
find_program(DPKG_DEB dpkg-deb)
find_program(DPKG_SHLIBDEPS dpkg-shlibdeps)
if(NOT DPKG OR NOT DPKG_DEB OR NOT DPKG_SHLIBDEPS)
    message(STATUS "package test skipped: dpkg, dpkg-deb or dpkg-shlibdeps (dpkg-dev) is not installed")
    return()
endif()

file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
run(COMMAND ${CPACK} -G DEB --config ${BUILD}/CPackConfig.cmake -B ${WORK})
run(COMMAND ${DPKG} --print-architecture OUT architecture)
string(STRIP "${architecture}" architecture)
set(deb ${WORK}/tessaly_${VERSION}_${architecture}.deb)
if(NOT EXISTS ${deb})
    file(GLOB made ${WORK}/*.deb)
    message(FATAL_ERROR "no ${deb}; CPack made: ${made}")
endif()

# Dependencies found by dpkg-shlibdeps in the program's libraries.
run(COMMAND ${DPKG_DEB} --field ${deb} Depends OUT depends)
if(NOT depends MATCHES "libqt6widgets6 \\(>= " OR NOT depends MATCHES "libc6 \\(>= ")
    message(FATAL_ERROR "Depends not computed from the program: ${depends}")
endif()

run(COMMAND ${DPKG_DEB} -c ${deb} OUT listing)
string(REGEX MATCHALL "[^\n]+" lines "${listing}")
set(unexpected)
set(matched)
foreach(line ${lines})
    if(NOT line MATCHES "^[-d]r[-w][-x]r-[-x]r-[-x] root/root +[0-9]+ [-0-9]+ [:0-9]+ \\./(.*)$")
        message(FATAL_ERROR "not a plain file or folder owned by root: ${line}")
    endif()
    set(path "${CMAKE_MATCH_1}")
    if(path STREQUAL "" OR path MATCHES "/$")
        continue()
    endif()
    set(found FALSE)
    foreach(pattern ${expected_files})
        if(path MATCHES "^${pattern}$")
            list(APPEND matched "${pattern}")
            set(found TRUE)
        endif()
    endforeach()
    if(NOT found)
        list(APPEND unexpected "${path}")
    endif()
endforeach()
set(missing ${expected_files})
list(REMOVE_ITEM missing ${matched})
if(unexpected OR missing)
    message(FATAL_ERROR "package contents differ\nunexpected: ${unexpected}\nmissing: ${missing}\n${listing}")
endif()

find_program(LINTIAN lintian)
if(LINTIAN)
    execute_process(COMMAND ${LINTIAN} --tag-display-limit 0 ${deb}
                    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
    message(STATUS "lintian:\n${out}${err}")
    if(out MATCHES "(^|\n)E: " OR NOT status MATCHES "^[0-9]+$")
        message(FATAL_ERROR "lintian reports errors (status ${status})")
    endif()
else()
    message(STATUS "lintian not run: lintian is not installed")
endif()

set(root ${WORK}/root)
run(COMMAND ${DPKG_DEB} -x ${deb} ${root})

find_program(DESKTOP_FILE_VALIDATE desktop-file-validate)
if(DESKTOP_FILE_VALIDATE)
    run(COMMAND ${DESKTOP_FILE_VALIDATE} ${root}/usr/share/applications/io.github.tessaly.Tessaly.desktop
        OUT out ERR err)
    if(NOT "${out}${err}" STREQUAL "")
        message(FATAL_ERROR "desktop-file-validate:\n${out}${err}")
    endif()
else()
    message(STATUS "desktop entry not validated: desktop-file-validate (desktop-file-utils) is not installed")
endif()
find_program(APPSTREAMCLI appstreamcli)
if(APPSTREAMCLI)
    run(COMMAND ${APPSTREAMCLI} validate --no-net
                ${root}/usr/share/metainfo/io.github.tessaly.Tessaly.metainfo.xml)
else()
    message(STATUS "metainfo not validated: appstreamcli (appstream) is not installed")
endif()

set(program ${root}/usr/bin/tessaly)
run(COMMAND ${program} --help OUT help ERR err)
foreach(option ${headless_options})
    if(NOT help MATCHES "\n  ${option} ")
        message(FATAL_ERROR "--help does not describe ${option}:\n${help}")
    endif()
endforeach()
if(NOT help MATCHES "^Usage: tessaly \\[PATTERN\\]\n  or:  tessaly --headless " OR NOT err STREQUAL "")
    message(FATAL_ERROR "--help:\n${help}${err}")
endif()
run(COMMAND ${program} --version OUT version)
if(NOT version MATCHES "^tessaly ${VERSION}\n")
    message(FATAL_ERROR "--version: ${version}")
endif()
run(COMMAND ${program} --headless --stop-on-repeat ${PATTERN} OUT summary)
if(NOT summary STREQUAL "${SUMMARY}\n")
    message(FATAL_ERROR "--headless: ${summary}")
endif()
message(STATUS "${deb} checked")
