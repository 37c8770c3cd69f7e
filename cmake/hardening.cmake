# The hardening Debian builds its own packages with, as a target that every
# library and program of the project links (PRIVATE), so that no object of
# the installed program is built without it.
add_library(quorvel_hardening INTERFACE)

# _FORTIFY_SOURCE needs optimisation (without it GCC warns, and the warning
# is an error in the ci preset), and the sanitizers check the same calls
# more closely on their own.
set(optimised $<CONFIG:Release,RelWithDebInfo,MinSizeRel>)
if(QUORVEL_SANITIZE OR QUORVEL_FUZZ)
    set(optimised 0)
endif()

target_compile_options(quorvel_hardening INTERFACE
    $<${optimised}:-D_FORTIFY_SOURCE=2>
    -fstack-protector-strong
    -fstack-clash-protection
    -fcf-protection)
target_link_options(quorvel_hardening INTERFACE -Wl,-z,relro -Wl,-z,now)

# Position-independent executables: CMake adds -fPIE and -pie where the
# compiler supports them (Qt's own -fPIC comes later and wins, as Qt needs).
include(CheckPIESupported)
check_pie_supported()
set_property(TARGET quorvel_hardening PROPERTY INTERFACE_POSITION_INDEPENDENT_CODE ON)
