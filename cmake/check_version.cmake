# Run as a script (cmake -P) at build time by version_check.cmake: fails the
# build unless every place that states the program's version states
# VERSION, the project's. -D variables: VERSION, PROGRAM (empty when the
# program cannot be run here), ABOUT_BOX (the About box's .ui file),
# METAINFO, CHANGELOG and STAMP, written when all agree.
set(problems "")

# The About box says "Version 1.1" for 1.1.0: the version without its
# trailing zero parts.
string(REGEX REPLACE "(\\.0)+$" "" short_version "${VERSION}")

if(PROGRAM)
    execute_process(COMMAND ${PROGRAM} --version
        OUTPUT_VARIABLE said OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE status TIMEOUT 30)
    if(NOT status EQUAL 0 OR NOT said MATCHES " ${VERSION}$")
        list(APPEND problems "`${PROGRAM} --version` says \"${said}\" (status ${status})")
    endif()
endif()

# The text of the label named Version: the first <string> of its "text" property.
file(READ ${ABOUT_BOX} about)
string(FIND "${about}" "name=\"Version\"" label)
if(label GREATER_EQUAL 0)
    string(SUBSTRING "${about}" ${label} -1 about)
    string(FIND "${about}" "<property name=\"text\">" label)
endif()
if(label GREATER_EQUAL 0)
    string(SUBSTRING "${about}" ${label} -1 about)
endif()
if(label LESS 0 OR NOT about MATCHES "<string>([^<]*)</string>")
    list(APPEND problems "${ABOUT_BOX} has no label named Version with a text")
elseif(NOT CMAKE_MATCH_1 STREQUAL "Version ${short_version}")
    list(APPEND problems "the About box (${ABOUT_BOX}) says \"${CMAKE_MATCH_1}\"")
endif()

file(READ ${METAINFO} metainfo)
if(NOT metainfo MATCHES "<release [^>]*version=\"([^\"]*)\"")
    list(APPEND problems "${METAINFO} names no release")
elseif(NOT CMAKE_MATCH_1 STREQUAL VERSION)
    list(APPEND problems "the metainfo's newest release (${METAINFO}) is ${CMAKE_MATCH_1}")
endif()

# The newest entry comes first, its version the first number with a dot in
# its first line ("quorvel-puzzle (1.1.0) unstable; ...", "1.1.0, 2026-12-22").
file(STRINGS ${CHANGELOG} lines REGEX "[^ \t]" LIMIT_COUNT 1)
if(NOT lines MATCHES "[0-9]+(\\.[0-9]+)+")
    list(APPEND problems "the first line of ${CHANGELOG} names no version")
elseif(NOT CMAKE_MATCH_0 STREQUAL VERSION)
    list(APPEND problems "the changelog's newest entry (${CHANGELOG}) is ${CMAKE_MATCH_0}")
endif()

if(problems)
    list(JOIN problems "\n  " problems)
    message(FATAL_ERROR "The version is ${VERSION} (project() in CMakeLists.txt), but\n  ${problems}")
endif()
file(WRITE ${STAMP} "${VERSION}\n")
