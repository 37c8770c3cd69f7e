// The font the windows are laid out in, and what stands in for it on Linux.
#pragma once

// Makes the layouts' family at the layouts' 8 points the program's default
// font, which the layouts' own fonts (sizes and styles only) inherit. The
// family is "MS Sans Serif" where it is installed, otherwise the first
// installed of the families that stand in for it; where none is, "MS Sans
// Serif" itself, which fontconfig then replaces. Each window calls it
// before it sets itself up; once is enough, later calls change nothing.
void useLayoutFont();
