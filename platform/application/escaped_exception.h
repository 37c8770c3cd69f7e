// An exception that escaped an event handler, shown to the user.
#pragma once

namespace escaped_exception {

// Shows the exception being handled in a message box once the current event
// is over, or on standard error while there is no QApplication. Call only
// inside a catch block.
void show() noexcept;

}  // namespace escaped_exception
