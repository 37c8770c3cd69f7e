// Settings files edited while the program runs, for the desktops that announce no change of them.
#pragma once

#include <QFileSystemWatcher>
#include <QObject>
#include <QStringList>
#include <QTimer>

#include <chrono>

namespace settings_files_watcher {

// Long enough for an editor's save (a new file written, then renamed over
// the old one) to end, short enough that the change seems immediate.
inline constexpr std::chrono::milliseconds Settle{250};

// Emits changed() once the files at `paths` have been written, replaced,
// created or removed, and then stood still for Settle. Each file's folder
// is watched as well as the file, since editors replace files rather than
// write into them, and a folder that does not exist yet through its parent.
class SettingsFilesWatcher : public QObject {
    Q_OBJECT

  public:
    SettingsFilesWatcher(const QStringList& paths, QObject* parent);

  signals:
    void changed();

  private:
    // Watches what exists now of each file and its folders.
    void watchPaths();
    void touched();

    QStringList paths_;
    QFileSystemWatcher watcher_;
    QTimer settle_;
};

}  // namespace settings_files_watcher
