// QFileSystemWatcher over the settings files and their folders, its bursts of events settled.
#include "platform/appearance/settings_files_watcher.h"

#include <QFileInfo>

namespace settings_files_watcher {

SettingsFilesWatcher::SettingsFilesWatcher(const QStringList& paths, QObject* parent)
    : QObject(parent), paths_(paths) {
    settle_.setSingleShot(true);
    settle_.setInterval(Settle);
    connect(&settle_, &QTimer::timeout, this, &SettingsFilesWatcher::changed);
    connect(&watcher_, &QFileSystemWatcher::fileChanged, this, &SettingsFilesWatcher::touched);
    connect(&watcher_, &QFileSystemWatcher::directoryChanged, this, &SettingsFilesWatcher::touched);
    watchPaths();
}

void SettingsFilesWatcher::watchPaths() {
    QStringList wanted;
    for (const QString& path : std::as_const(paths_)) {
        const QFileInfo file(path);
        const QFileInfo folder(file.path());
        if (file.exists()) {
            wanted << file.filePath();
        }
        if (folder.isDir()) {
            wanted << folder.filePath();
        } else if (const QFileInfo parent(folder.path()); parent.isDir()) {
            wanted << parent.filePath();
        }
    }
    wanted.removeDuplicates();
    // A file replaced by another of its name is a new one to the watcher:
    // what is no longer wanted goes, and what is wanted is added again.
    QStringList watched = watcher_.files() + watcher_.directories();
    QStringList gone;
    for (const QString& path : std::as_const(watched)) {
        if (!wanted.contains(path)) {
            gone << path;
        }
    }
    if (!gone.isEmpty()) {
        watcher_.removePaths(gone);
    }
    QStringList added;
    for (const QString& path : std::as_const(wanted)) {
        if (!watched.contains(path)) {
            added << path;
        }
    }
    if (!added.isEmpty()) {
        watcher_.addPaths(added);
    }
}

void SettingsFilesWatcher::touched() {
    watchPaths();
    settle_.start();
}

}  // namespace settings_files_watcher
