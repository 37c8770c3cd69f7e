# QUORVEL_SANITIZE and QUORVEL_FUZZ: everything the project builds is
# instrumented with AddressSanitizer and UndefinedBehaviorSanitizer (the fuzz
# build adds libFuzzer's coverage), and a finding stops the run.
option(QUORVEL_SANITIZE "Build with AddressSanitizer, UndefinedBehaviorSanitizer and LeakSanitizer" OFF)
option(QUORVEL_FUZZ "Build the libFuzzer targets (needs clang)" OFF)

if(QUORVEL_FUZZ OR QUORVEL_SANITIZE)
    set(sanitizers address,undefined)
    if(QUORVEL_FUZZ)
        string(PREPEND sanitizers fuzzer-no-link,)
    endif()
    add_compile_options(-fsanitize=${sanitizers} -fno-sanitize-recover=all -fno-omit-frame-pointer)
    add_link_options(-fsanitize=address,undefined)
endif()
