#pragma once

#include <QString>

// Files of a SQLite plant hold the plant's users and their hashes: only the station's account may read them.
namespace PlantFiles {

// Creates the folder (and missing parents) readable by the owner alone; an existing folder is left as it is.
bool createPrivateFolder(const QString &folder);
// Creates an empty file readable and writable by the owner alone, unless it exists.
bool createPrivateFile(const QString &path);

} // namespace PlantFiles
