// The X settings manager's settings, read as the program starts and again at each change.
#pragma once

#include <QAbstractNativeEventFilter>
#include <QObject>

#include <xcb/xcb.h>

#include "platform/appearance/appearance.h"
#include "platform/appearance/xsettings_owner.h"

namespace xsettings_follower {

class XSettingsFollower : public QObject, public QAbstractNativeEventFilter {
    Q_OBJECT

  public:
    explicit XSettingsFollower(QObject* parent);
    ~XSettingsFollower() override;

    // Reads the settings of Qt's X connection's settings manager, and again
    // at each change it makes, when the program draws on X11; does nothing
    // on another platform. A manager that starts later, or replaces the one
    // there was, is followed from its announcement on. When the manager goes
    // away its last settings stay: nothing the user set has changed, and a
    // daemon restarting must not flash the windows to another look and back.
    void start();

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr* result) override;

  signals:
    void settingsChanged(const appearance::Settings& settings);

  private:
    // Watches the selection's owner now, and reads its settings.
    void followOwner();
    void read();

    xcb_connection_t* connection_ = nullptr;
    xcb_window_t root_ = XCB_NONE;
    xsettings_owner::Atoms atoms_;
    xcb_window_t owner_ = XCB_NONE;
};

}  // namespace xsettings_follower
