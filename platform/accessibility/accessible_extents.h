// Places told to assistive technology in the screen's pixels, at any scale factor.
#pragma once

namespace accessible_extents {

// Qt 6.4's AT-SPI bridge hands on every interface's rect() as it is, so at
// a scale factor other than 1 screen readers and magnifiers are told
// device-independent pixels as if they were the screen's. From now on
// every widget's accessible interface, whoever made it, is wrapped in one
// that reports its place and its text's characters in the screen's pixels
// and finds the character at a point given in them, and so are the items
// of lists; everything else is passed on unchanged. Install it after any
// other accessibility factory (it must be asked first); once is enough.
void install();

}  // namespace accessible_extents
