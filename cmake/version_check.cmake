# A build-time check that the program's --version, its About box, the
# metainfo's newest release and the changelog's newest entry all state the
# project's version (project() in the root CMakeLists.txt, the one source).
# The changelog checked is QUORVEL_CHANGELOG.
set(stamp ${PROJECT_BINARY_DIR}/version-agrees)
set(program $<TARGET_FILE:XQuorvel>)
if(CMAKE_CROSSCOMPILING)
    set(program "")
endif()
set(metainfo ${PROJECT_BINARY_DIR}/resources/${QUORVEL_APP_ID}.metainfo.xml)
add_custom_command(OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -DVERSION=${PROJECT_VERSION} -DPROGRAM=${program}
        -DABOUT_BOX=${PROJECT_SOURCE_DIR}/ui/U_About.ui -DMETAINFO=${metainfo}
        -DCHANGELOG=${QUORVEL_CHANGELOG} -DSTAMP=${stamp}
        -P ${CMAKE_CURRENT_LIST_DIR}/check_version.cmake
    DEPENDS XQuorvel ${PROJECT_SOURCE_DIR}/ui/U_About.ui ${metainfo} ${QUORVEL_CHANGELOG}
        ${CMAKE_CURRENT_LIST_DIR}/check_version.cmake
    COMMENT "Checking that every stated version is ${PROJECT_VERSION}"
    VERBATIM)
add_custom_target(quorvel_version_check ALL DEPENDS ${stamp})
