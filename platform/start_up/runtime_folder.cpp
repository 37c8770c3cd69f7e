// Checks the runtime folder as the XDG base directory rules ask, and keeps
// Qt's start-up, which looks into it, from making one.
#include "platform/start_up/runtime_folder.h"

#include <QByteArray>
#include <QCoreApplication>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace runtime_folder {
namespace {

// A folder where nothing can be made, not even by root: Qt's fallback,
// TMPDIR/runtime-USER, cannot be created there.
constexpr char Nowhere[] = "/proc";

QByteArray savedTemporaryFolder;
bool hadTemporaryFolder = false;
QtMessageHandler nextHandler = nullptr;

// Qt looks into the runtime folder once, while its platform starts; the
// temporary folder is the user's again right after.
void restoreTemporaryFolder() {
    if (hadTemporaryFolder) {
        setenv("TMPDIR", savedTemporaryFolder.constData(), 1);
    } else {
        unsetenv("TMPDIR");
    }
}

// Qt says that it cannot make a runtime folder where it was sent: the
// program has already said that it goes on without one.
void withoutQtsRuntimeNotices(QtMsgType type, const QMessageLogContext& context,
                              const QString& text) {
    if (text.startsWith(QLatin1String("QStandardPaths: ")) &&
        text.contains(QLatin1String(Nowhere) + QLatin1String("/runtime-"))) {
        return;
    }
    nextHandler(type, context, text);
}

// Why `path` is not fit to be the runtime folder; empty when it is.
QString unfit(const QByteArray& path) {
    if (!path.startsWith('/')) {
        return QStringLiteral("is not an absolute path");
    }
    struct stat status {};
    if (lstat(path.constData(), &status) != 0) {
        return errno == ENOENT ? QStringLiteral("does not exist")
                               : QString::fromLocal8Bit(std::strerror(errno)).toLower();
    }
    if (S_ISLNK(status.st_mode)) {
        return QStringLiteral("is a symbolic link");
    }
    if (!S_ISDIR(status.st_mode)) {
        return QStringLiteral("is not a folder");
    }
    if (status.st_uid != geteuid()) {
        return QStringLiteral("belongs to another user");
    }
    if ((status.st_mode & 07777) != 0700) {
        return QStringLiteral("has mode %1, not 0700")
            .arg(QStringLiteral("0") + QString::number(status.st_mode & 07777, 8));
    }
    return {};
}

}  // namespace

QString check() {
    const QByteArray path = qgetenv("XDG_RUNTIME_DIR");
    const bool set = qEnvironmentVariableIsSet("XDG_RUNTIME_DIR");
    QString why = set ? unfit(path) : QString();
    if (set && why.isEmpty()) {
        return {};
    }
    unsetenv("XDG_RUNTIME_DIR");
    hadTemporaryFolder = qEnvironmentVariableIsSet("TMPDIR");
    savedTemporaryFolder = qgetenv("TMPDIR");
    setenv("TMPDIR", Nowhere, 1);
    qAddPreRoutine(restoreTemporaryFolder);
    nextHandler = qInstallMessageHandler(withoutQtsRuntimeNotices);
    if (!set) {
        return QStringLiteral("XDG_RUNTIME_DIR is not set; going on without a runtime folder");
    }
    return QStringLiteral("the runtime folder (XDG_RUNTIME_DIR=%1) %2; going on without it")
        .arg(QString::fromLocal8Bit(path), why);
}

}  // namespace runtime_folder
