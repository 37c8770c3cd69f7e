# The fuzzer must see inside the decoder, so the fuzz build links a
# libjpeg-turbo built with the same instrumentation from Debian's source
# (scripts/build-fuzz-libjpeg.sh), never the system's. Included before
# find_package(JPEG), which then takes these paths.
set(QUORVEL_FUZZ_LIBJPEG ${PROJECT_SOURCE_DIR}/build/libjpeg-fuzz/prefix
    CACHE PATH "The instrumented libjpeg-turbo the fuzz build links")
set(JPEG_INCLUDE_DIR ${QUORVEL_FUZZ_LIBJPEG}/include)
set(JPEG_LIBRARY ${QUORVEL_FUZZ_LIBJPEG}/lib/libjpeg.a)
if(NOT EXISTS ${JPEG_LIBRARY})
    message(FATAL_ERROR "${JPEG_LIBRARY} is missing: scripts/build-fuzz-libjpeg.sh builds it")
endif()
