// Preloaded into the real program by a test: its teardown then never ends,
// as it can when Qt 6.4's Wayland plugin deadlocks stopping its threads.
#include <unistd.h>

// QApplication's destructor as the application object's own calls it (the
// base-object destructor, by its mangled name), which this one stands in for.
extern "C" void _ZN12QApplicationD2Ev(void*) {
    for (;;) {
        pause();
    }
}
