# Prints the definite-leak records of a valgrind log whose block the
# program's own code allocated: past valgrind's allocator and inlined system
# headers, the first frame is the program's (its binary, or with
# --fullpath-after at the source tree, a file under puzzle/, platform/ or
# ui/, or code generated from its .ui files). A block a library allocated
# for itself, such as Qt's D-Bus thread, is the library's, whichever of the
# program's calls led there.
# Usage: awk -v program=PATH-TO-XQuorvel -f own_leaks.awk LOG...

# What a frame line says in its last parentheses: "in OBJECT" or "FILE:LINE".
function location(line) {
    return match(line, /\([^()]*\)$/) ? substr(line, RSTART + 1, RLENGTH - 2) : ""
}

/definitely lost in loss record/ { record = $0; deciding = 1; ours = 0; next }

record != "" && /^==[0-9]+== *$/ {
    if (ours) print record "\n"
    record = ""
    next
}

record != "" {
    record = record "\n" $0
    if (!deciding || $0 !~ /(at|by) 0x[0-9A-Fa-f]+: /) next
    where = location($0)
    if (where ~ /vgpreload_memcheck|^vg_replace_malloc\.c:/ || where ~ /^\/usr\/include\//) next
    ours = where == "in " program || where ~ /^(puzzle|platform|ui)\// || where ~ /_autogen\//
    deciding = 0
}
