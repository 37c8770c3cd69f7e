// Stacks the channels, applies the result, and keeps each channel's follower running.
#include "platform/appearance/desktop_appearance.h"

#include <QApplication>
#include <QDBusConnection>
#include <QPointer>

#include "platform/appearance/applied_appearance.h"
#include "platform/appearance/forced_settings.h"
#include "platform/appearance/kde_change_signals.h"
#include "platform/appearance/portal_follower.h"
#include "platform/appearance/settings_files.h"
#include "platform/appearance/settings_files_watcher.h"
#include "platform/appearance/xsettings_follower.h"
#include "platform/appearance/xsettings_owner.h"
#include "platform/appearance/xsettings_property.h"

namespace desktop_appearance {
namespace {

QPointer<DesktopAppearance> theOne;

appearance::Appearance stacked(const std::array<appearance::Settings, ChannelCount>& channels) {
    appearance::Settings settings;
    // The lowest first, so that each higher one overrides it.
    for (auto channel = channels.crbegin(); channel != channels.crend(); ++channel) {
        settings = appearance::overlay(settings, *channel);
    }
    return appearance::resolve(settings);
}

// Whether Qt will pick its X11 platform: asked for, or the only display.
bool drawsOnX11() {
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (!platform.isEmpty()) {
        return platform.startsWith("xcb");
    }
    return qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") &&
           !qEnvironmentVariableIsEmpty("DISPLAY");
}

constexpr int index(Channel channel) { return static_cast<int>(channel); }

// What the desktop's files say, read the same way at start and at each change.
appearance::Settings readFiles() {
    const appearance::Settings files = settings_files::read();
    if (drawsOnX11() || !settings_files::readsGnome()) {
        return files;
    }
    // GNOME's own store, for what only the portal would tell on Wayland,
    // the text size first: it is needed at start, and the portal's answer
    // only comes later. (On X11, XSETTINGS and the dots per inch carry it.)
    return appearance::overlay(files, settings_files::readDconf());
}

}  // namespace

DesktopAppearance::DesktopAppearance(QObject* parent) : QObject(parent) {}

DesktopAppearance& DesktopAppearance::instance() {
    if (!theOne) {
        theOne = new DesktopAppearance(QCoreApplication::instance());
    }
    return *theOne;
}

void DesktopAppearance::setChannel(Channel channel, const appearance::Settings& settings) {
    channels_[index(channel)] = settings;
    const appearance::Appearance now = stacked(channels_);
    if (now == current_) {
        return;
    }
    current_ = now;
    if (auto* application = qobject_cast<QApplication*>(QCoreApplication::instance())) {
        applied_appearance::apply(*application, current_);
    }
    emit changed(current_);
}

appearance::Appearance AtStart::appearance() const { return stacked(channels); }

AtStart readAtStart(int argc, char** argv) {
    AtStart atStart;
    atStart.channels[index(Channel::Forced)] = forced_settings::read(argc, argv);
    atStart.channels[index(Channel::Files)] = readFiles();
    if (drawsOnX11()) {
        if (const std::optional<QByteArray> bytes = xsettings_owner::readOnce()) {
            if (const auto values = xsettings_property::parse(*bytes)) {
                atStart.channels[index(Channel::XSettings)] =
                    xsettings_property::settingsFrom(*values);
            }
        }
    }
    return atStart;
}

void follow(QApplication& application, const AtStart& atStart) {
    DesktopAppearance& desktop = DesktopAppearance::instance();
    // Applied once even when it asks for nothing, so that the theme's own
    // palette is the one remembered to go back to.
    applied_appearance::apply(application, atStart.appearance());
    for (int channel = 0; channel < ChannelCount; ++channel) {
        desktop.setChannel(static_cast<Channel>(channel), atStart.channels[channel]);
    }
    const auto follower = [&desktop](Channel channel) {
        return [&desktop, channel](const appearance::Settings& settings) {
            desktop.setChannel(channel, settings);
        };
    };
    auto* xsettings = new xsettings_follower::XSettingsFollower(&desktop);
    QObject::connect(xsettings, &xsettings_follower::XSettingsFollower::settingsChanged, &desktop,
                     follower(Channel::XSettings));
    xsettings->start();
    auto* portal = new portal_follower::PortalFollower(QDBusConnection::sessionBus(), &desktop);
    QObject::connect(portal, &portal_follower::PortalFollower::settingsChanged, &desktop,
                     follower(Channel::Portal));
    const auto readFilesAgain = [&desktop] { desktop.setChannel(Channel::Files, readFiles()); };
    if (settings_files::readsKde()) {
        auto* kde = new kde_change_signals::KdeChangeSignals(&desktop);
        QObject::connect(kde, &kde_change_signals::KdeChangeSignals::changed, &desktop,
                         readFilesAgain);
    }
    if (const QStringList unannounced = settings_files::filesWithoutChangeSignal();
        !unannounced.isEmpty()) {
        auto* files = new settings_files_watcher::SettingsFilesWatcher(unannounced, &desktop);
        QObject::connect(files, &settings_files_watcher::SettingsFilesWatcher::changed, &desktop,
                         readFilesAgain);
    }
}

}  // namespace desktop_appearance
