// The font the windows are laid out in, and what stands in for it on Linux.
#pragma once

// Makes "MS Sans Serif", the layouts' font, resolve to the nearest font a
// Linux desktop has, and the program's default font. Each window calls it
// before it sets itself up; once is enough, later calls change nothing.
void useLayoutFont();
