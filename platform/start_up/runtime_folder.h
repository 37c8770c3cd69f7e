// The session's runtime folder (XDG_RUNTIME_DIR): used when it is fit, and
// never created.
#pragma once

#include <QString>

namespace runtime_folder {

// Keeps XDG_RUNTIME_DIR when it names a folder of the user's own, not a
// symbolic link, with mode 0700. Otherwise returns the warning to give and
// goes on without it: Qt, which would create the folder, or one in the
// temporary folder in its place, is left nowhere it can create one, and
// its own words about that are not printed. Call before the application
// object exists.
QString check();

}  // namespace runtime_folder
