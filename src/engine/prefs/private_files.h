#pragma once
// File-system chores of the settings file: private folders and files, and
// moving a damaged file out of the way. Errors come back as text, never thrown.
#include <string>

namespace rl::prefs_files {

/// Creates the folder and any missing parents with mode 0700 (existing ones are
/// left as they are); returns an empty string or the reason it failed.
std::string MakePrivateFolders(const std::string& folder);

/// Creates an empty file with mode 0600 unless something already has that
/// name, then syncs the folder; returns an empty string or the reason it failed.
std::string CreatePrivateFile(const std::string& path);

/// What this process may do with an existing settings file.
enum class Access {
  Missing,    ///< nothing has that name
  ReadWrite,  ///< a regular file it may read and write
  ReadOnly,   ///< a regular file it may read only
  None,       ///< not a regular file, or one it may not read
};

struct Probe {
  Access access = Access::Missing;
  std::string cause;  ///< for ReadOnly and None: why not more ("Permission denied")
};

/// Finds out, by opening it (and closing it again, reading nothing), what this process may do
/// with the file at `path`. The superuser may open any file, so for it the file's own mode
/// decides: a file whose mode allows nobody to write it is read-only for the superuser too.
Probe ProbeFile(const std::string& path);

/// Sets the file and whichever of its SQLite side files exist (-wal, -shm, -journal) to mode
/// 0600; returns an empty string or the reason it failed.
std::string MakePrivate(const std::string& path);

/// The folder holding the path ("." for a bare name).
std::string FolderOf(const std::string& path);

struct MovedAside {
  std::string newPath;  ///< where the main file now is; empty when it could not be moved
  std::string error;    ///< empty when the old name is free for a fresh file
};

/// Renames a damaged file and its SQLite side files (-wal, -shm, -journal) to
/// "<path>.damaged-<YYYYMMDD-HHMMSS>" in the same folder, never over an
/// existing name. A side file that cannot be moved is deleted, so that it can
/// never be replayed into the fresh file that takes the old name.
MovedAside MoveDamagedAside(const std::string& path);

}  // namespace rl::prefs_files
