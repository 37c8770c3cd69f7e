// Whether the stack may grow as deep as the program needs.
#pragma once

#include <QString>

namespace stack_limit {

// fontconfig's parser, PCRE2 and Qt's layouts recurse deeply; this is
// several times what the windows were seen to need, leaving room for desktop
// themes, input methods and accessibility.
inline constexpr long MinimumKiB = 512;

// Raises the soft stack limit to MinimumKiB when it is lower and the hard
// limit allows, as any process may, and gives threads started from then on
// as much. Returns why the program cannot run when the hard limit is lower;
// empty otherwise. Call it first, before anything recurses.
QString ensure();

}  // namespace stack_limit
