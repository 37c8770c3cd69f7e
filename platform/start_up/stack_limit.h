// Whether the stack may grow as deep as the program needs.
#pragma once

#include <QString>

namespace stack_limit {

// fontconfig's parser, PCRE2 and Qt's layouts recurse deeply: the windows
// were seen to work with 96 KiB of stack and to crash with 64 KiB. This
// leaves room for desktop themes, input methods and accessibility.
inline constexpr long MinimumKiB = 512;

// Raises the soft stack limit to MinimumKiB when it is lower and the hard
// limit allows, as any process may, and gives threads started from then on
// as much. Returns why the program cannot run when the hard limit is lower;
// empty otherwise. Call it first, before anything recurses.
QString ensure();

}  // namespace stack_limit
