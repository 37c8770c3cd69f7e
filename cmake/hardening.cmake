# The hardening Debian builds its own packages with, as a target that every
# library and program of the project links (PRIVATE), so that no object of
# the installed program is built without it. A builder's own choice of each
# (dpkg-buildflags gives them all, and may give a stronger one) is used as
# it is: a flag is added only where the builder's flags hold none of its kind.
add_library(quorvel_hardening INTERFACE)

# _FORTIFY_SOURCE needs optimisation (without it GCC warns, and the warning
# is an error in the ci preset), and the sanitizers check the same calls
# more closely on their own.
set(optimised $<CONFIG:Release,RelWithDebInfo,MinSizeRel>)
if(QUORVEL_SANITIZE OR QUORVEL_FUZZ)
    set(optimised 0)
endif()

# Usage: quorvel_harden(COMPILE|LINK PATTERN FLAG): FLAG unless the
# builder's compile or link flags match PATTERN.
function(quorvel_harden kind pattern flag)
    if(kind STREQUAL COMPILE AND NOT CMAKE_CXX_FLAGS MATCHES "${pattern}")
        target_compile_options(quorvel_hardening INTERFACE ${flag})
    elseif(kind STREQUAL LINK AND NOT CMAKE_EXE_LINKER_FLAGS MATCHES "${pattern}")
        target_link_options(quorvel_hardening INTERFACE ${flag})
    endif()
endfunction()

quorvel_harden(COMPILE "_FORTIFY_SOURCE" $<${optimised}:-D_FORTIFY_SOURCE=2>)
quorvel_harden(COMPILE "-f(no-)?stack-protector" -fstack-protector-strong)
quorvel_harden(COMPILE "-f(no-)?stack-clash-protection" -fstack-clash-protection)
# The objects get CET's landing pads and their IBT and SHSTK notes, but the
# program is not marked for CET: the linker marks it only when every object
# is, and glibc's start-up files on Debian 12 (Scrt1.o, crti.o, crtn.o) are not.
quorvel_harden(COMPILE "-f(no-)?cf-protection" -fcf-protection)
quorvel_harden(LINK "-z,?(no)?relro" -Wl,-z,relro)
quorvel_harden(LINK "-z,?(now|lazy)" -Wl,-z,now)

# Position-independent executables: CMake adds -fPIE and -pie where the
# compiler supports them (Qt's own -fPIC comes later and wins, as Qt needs).
include(CheckPIESupported)
check_pie_supported()
set_property(TARGET quorvel_hardening PROPERTY INTERFACE_POSITION_INDEPENDENT_CODE ON)
