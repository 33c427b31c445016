#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

#include <sys/types.h>

namespace vorundix {

// Writes through a temporary file beside the file (beside the file a link leads to) that
// replaces the old one only when everything was written and synced; the old file's permissions
// stay. Throws "Unable to write to %s".
void writeWholeFile(const QString& path, const QByteArray& content);
// As writeWholeFile(), but asks `stillCurrent` (when given) once the new file is whole, right
// before it replaces the old one: false leaves the old file as it is and returns nothing, so
// that a change another program made meanwhile is not replaced unseen. Returns the new file's
// inode, by which the caller tells it from one another program puts in place right after.
std::optional<ino_t> writeWholeFileIf(const QString& path, const QByteArray& content,
                                      const std::function<bool()>& stillCurrent);

// Removes what writeWholeFile(path, ...) leaves when killed between naming its temporary file
// and putting it in place: this user's regular files named as the file, then ".saving-" and six
// letters or digits, a name no other program gives. Anything else stays; best effort.
void removeWriteLeftovers(const QString& path);

}  // namespace vorundix
