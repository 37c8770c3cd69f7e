// An icon drawn at several sizes, one PNG file each, read only when a size is asked for.
#pragma once

#include <QIcon>
#include <QList>
#include <QSize>
#include <QString>

#include <utility>

namespace png_icon {

// An icon of `files`, each a PNG drawn at its size (a file or a resource
// path ":/..."). A size is read when it is first drawn, and only the one
// read last is kept, where Qt's own icons read and keep every size as they
// are made. Read as PNG and nothing else, which spares Qt loading all its
// image format plug-ins to ask each whether it reads PNG. Every mode and
// state draws the same picture: meant for a program's window icon.
QIcon fromFiles(const QList<std::pair<QSize, QString>>& files);

}  // namespace png_icon
