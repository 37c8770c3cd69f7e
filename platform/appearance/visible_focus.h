// Keyboard focus that shows in any desktop theme: a ring around the focused control, and one
// around the current line of a list; and, under a high-contrast theme, where each control is.
#pragma once

class QApplication;

namespace visible_focus {

// From now on the focused control of every window of `application` has a
// ring around it, in the margin just outside the control, while its window
// is active; and the current line of a list that has the focus is ringed
// instead of faintly tinted, a tint that would also dim the text of a
// selected line. Under a high-contrast theme (high_contrast::inUse())
// every button and framed control also gets an edge in the window's text
// colour. The style the platform or the command line chose draws
// everything else as before. Call once, before the first window is shown.
void install(QApplication& application);

}  // namespace visible_focus
