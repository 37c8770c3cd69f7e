// Creates the program's two windows the way its start-up does.
#pragma once

#include <QTest>

#include "platform/appearance/desktop_appearance.h"
#include "platform/appearance/visible_focus.h"
#include "platform/application/application.h"
#include "ui/U_About.h"
#include "ui/U_XQuorvel.h"
#include "ui/collation_locale.h"

// The focus ring and the desktop's preferences as start-up applies them,
// then the main window, then the hidden About box, both owned by the
// application object; the main window is shown, and the About box finishes
// its set-up after the main window's first frame. False if either never happens.
inline bool createProgramWindows() {
    auto* application = static_cast<Application*>(qApp);
    visible_focus::install(*application);
    desktop_appearance::follow(*application, desktop_appearance::readAtStart(0, nullptr));
    application->createForm(Form1, collation_locale::fromEnvironment());
    application->createForm(AboutBox);
    Form1->show();
    return QTest::qWaitForWindowExposed(Form1) &&
           QTest::qWaitFor([] { return AboutBox->isBuilt(); });
}

// A control of a window, found by its object name; null when there is none.
template <typename T>
T* control(QWidget* window, const QString& name) {
    return window->findChild<T*>(name);
}
