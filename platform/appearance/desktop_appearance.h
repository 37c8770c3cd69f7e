// The one place the desktop's appearance is known: every channel's settings stacked, the
// result applied to the application, and a signal when it changes.
#pragma once

#include <QObject>

#include <array>

#include "platform/appearance/appearance.h"

class QApplication;

namespace desktop_appearance {

// The channels, the one that wins first: what the user forced for this
// program (environment, command line), the settings portal, XSETTINGS,
// the desktops' settings files.
enum class Channel { Forced, Portal, XSettings, Files };
inline constexpr int ChannelCount = 4;

class DesktopAppearance : public QObject {
    Q_OBJECT

  public:
    // The application's one; made, as the application's child, on first use.
    static DesktopAppearance& instance();

    const appearance::Appearance& current() const { return current_; }

    // What one channel says now, in place of what it said before.
    void setChannel(Channel channel, const appearance::Settings& settings);

  signals:
    // After the application's palette and cursor follow the new appearance.
    void changed(const appearance::Appearance& now);

  private:
    explicit DesktopAppearance(QObject* parent);

    std::array<appearance::Settings, ChannelCount> channels_;
    appearance::Appearance current_;
};

// What is known before the application object exists, when the text size
// is needed: the environment's and the command line's settings, the files',
// and XSETTINGS' when the program will draw on X11 (read on a short
// connection of its own; the display has answered by then), or else, on a
// GNOME-like desktop, GNOME's dconf database. Nothing here waits on a peer
// that may not answer.
struct AtStart {
    std::array<appearance::Settings, ChannelCount> channels;
    appearance::Appearance appearance() const;
};
AtStart readAtStart(int argc, char** argv);

// Applies what was read at start, then follows the portal, XSETTINGS,
// KDE's change announcements and edits of the files nobody announces while
// the program runs. Asks the portal without waiting for its answer. Call
// once the application object exists, before the windows.
void follow(QApplication& application, const AtStart& atStart);

}  // namespace desktop_appearance
