// A buffer integration for Qt's Wayland plugin that offers no OpenGL and so starts no EGL.
// A plugin of its own, loaded by Qt only on Wayland: X11 sessions never load Qt's
// Wayland client library for it.
#include "platform/wayland/wayland_buffers.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QtPlugin>

class QPlatformOpenGLContext;
class QSurfaceFormat;
class QWindow;

// Qt installs no headers for its Wayland plugin's extension points, so the
// two classes a buffer integration derives from are declared here as
// libQt6WaylandClient 6.4 defines them: the same virtual functions in the
// same order (checked against the library's vtables). The plugin is built
// for Qt 6.4 only and chosen only where the running Qt is the one it was
// built with.
namespace QtWaylandClient {

class QWaylandDisplay;
class QWaylandWindow;

class Q_DECL_IMPORT QWaylandClientBufferIntegration {
  public:
    QWaylandClientBufferIntegration();
    virtual ~QWaylandClientBufferIntegration();
    QWaylandClientBufferIntegration(const QWaylandClientBufferIntegration&) = delete;
    QWaylandClientBufferIntegration& operator=(const QWaylandClientBufferIntegration&) = delete;

    virtual void initialize(QWaylandDisplay* display) = 0;
    virtual bool isValid() const { return true; }
    virtual bool supportsThreadedOpenGL() const { return false; }
    virtual bool supportsWindowDecoration() const { return false; }
    virtual QWaylandWindow* createEglWindow(QWindow* window) = 0;
    virtual QPlatformOpenGLContext* createPlatformOpenGLContext(
        const QSurfaceFormat& format, QPlatformOpenGLContext* share) const = 0;
    enum NativeResource { EglDisplay, EglConfig, EglContext };
    virtual void* nativeResource(NativeResource) { return nullptr; }
    virtual void* nativeResourceForContext(NativeResource, QPlatformOpenGLContext*) {
        return nullptr;
    }
};

// A QObject whose meta-object lives in the library; what Q_OBJECT would
// declare is spelled out, since moc must not make a second one.
class Q_DECL_IMPORT QWaylandClientBufferIntegrationPlugin : public QObject {
  public:
    static const QMetaObject staticMetaObject;
    const QMetaObject* metaObject() const override;
    void* qt_metacast(const char* className) override;
    int qt_metacall(QMetaObject::Call call, int id, void** arguments) override;

    explicit QWaylandClientBufferIntegrationPlugin(QObject* parent = nullptr);
    ~QWaylandClientBufferIntegrationPlugin() override;

    virtual QWaylandClientBufferIntegration* create(const QString& key,
                                                    const QStringList& parameters) = 0;
};

}  // namespace QtWaylandClient

namespace {

// For raster windows only: the Wayland plugin gives those shared-memory
// buffers of its own and draws their title bars into them. It would ask
// this for an OpenGL window or context, which the program never makes
// (drawWithoutEgl() steps aside for QT_WIDGETS_RHI, which would).
class SharedMemoryOnly final : public QtWaylandClient::QWaylandClientBufferIntegration {
  public:
    void initialize(QtWaylandClient::QWaylandDisplay*) override {}
    bool supportsWindowDecoration() const override { return true; }
    QtWaylandClient::QWaylandWindow* createEglWindow(QWindow*) override { return nullptr; }
    QPlatformOpenGLContext* createPlatformOpenGLContext(const QSurfaceFormat&,
                                                        QPlatformOpenGLContext*) const override {
        return nullptr;
    }
};

class SharedMemoryOnlyPlugin final : public QtWaylandClient::QWaylandClientBufferIntegrationPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(
        IID
        "org.qt-project.Qt.WaylandClient.QWaylandClientBufferIntegrationFactoryInterface.5.3" FILE
        "wayland_buffers.json")

  public:
    QtWaylandClient::QWaylandClientBufferIntegration* create(const QString& key,
                                                             const QStringList&) override {
        return key == QLatin1String(wayland_buffers::IntegrationName) ? new SharedMemoryOnly
                                                                      : nullptr;
    }
};

}  // namespace

#include "wayland_buffers_plugin.moc"
