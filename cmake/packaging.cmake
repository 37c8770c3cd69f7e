# The Debian package, built with `cpack -G DEB` from a configured build.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quorvel-puzzle)
set(CPACK_PACKAGE_VENDOR "The Quorvel Puzzle developers")
set(CPACK_PACKAGE_CONTACT "The Quorvel Puzzle developers <developers@quorvel.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "arithmetic puzzle: fill in the operators of X = 9 op 3 op 2 op 1")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "Quorvel Puzzle lists every choice of the four basic operators that makes\n"
    "X = 9 op 3 op 2 op 1 a whole number, from 0 to 9 or for any value,\n"
    "sorted by value, in a small Qt desktop window.")
set(CPACK_PACKAGE_HOMEPAGE_URL ${QUORVEL_HOMEPAGE})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The windows are laid out for Liberation Sans's metrics.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation")
# Qt's Wayland platform plugin, for Wayland sessions; without it Qt falls
# back to X11 through Xwayland where there is one.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland")

# Every time stamp in the package is the last commit's, set when cpack runs.
configure_file(${CMAKE_CURRENT_LIST_DIR}/package_time.cmake.in
    ${PROJECT_BINARY_DIR}/CPackPackageTime.cmake @ONLY)
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_BINARY_DIR}/CPackPackageTime.cmake)
include(CPack)
