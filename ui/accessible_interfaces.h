// What screen readers are told about the program's windows where Qt's defaults fall short.
#pragma once

// Installs, once, the accessible interfaces of the program's own kinds of
// object: the main window is a frame named by its title, the About box a
// dialog described by its content, a plain frame a panel named by the labels
// that have it as their buddy, and an Announcer a notification in its window;
// every widget's interface, these included, reports its place in the
// screen's pixels (accessible_extents).
// The windows call it before they build their controls.
void installAccessibleInterfaces();
