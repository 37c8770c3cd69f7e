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
    // on another platform.
    void start();

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr* result) override;

  signals:
    void settingsChanged(const appearance::Settings& settings);

  private:
    void read();

    xcb_connection_t* connection_ = nullptr;
    xsettings_owner::Atoms atoms_;
    xcb_window_t owner_ = XCB_NONE;
};

}  // namespace xsettings_follower
