// The settings portal asked once before the application object exists, for the text size Qt
// needs then.
#pragma once

#include <chrono>
#include <optional>

#include "platform/appearance/portal_values.h"

namespace portal_at_start {

// How long start-up waits for the portal at most: a running portal answers
// in a millisecond or two, and one that never does costs no more than this.
inline constexpr std::chrono::milliseconds Patience{40};

// The portal's values, read with ReadAll on a short connection of its own
// to the session bus; nothing when there is no bus, no portal (which is
// not started for it), or no answer within `patience`.
std::optional<portal_values::Namespaces> read(std::chrono::milliseconds patience = Patience);

}  // namespace portal_at_start
