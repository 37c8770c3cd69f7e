// Defers start-up work until a window has drawn its first frame.
#pragma once

#include <functional>

class QObject;
class QWidget;

// Runs `work` once, from the event loop, just after `window` is first
// painted, so that it does not delay what the user first sees. `work` is
// dropped if `context` is destroyed before then.
void afterFirstFrame(QWidget* window, QObject* context, std::function<void()> work);
