#pragma once

#include <QString>

// Empties a folder: every file is deleted, every sub-folder (unless its name begins with ".")
// is emptied the same way but kept. Stops at the first file that cannot be deleted.
// A missing folder is left alone. Returns false when a file could not be deleted.
bool sweepFolder(const QString& folder);
