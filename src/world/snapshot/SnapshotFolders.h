#pragma once
// Where the snapshot tools put their pictures and how they name them: one
// output root (a setting, "snapshot" below the persistent data folder by
// default) with a folder per tool run below it, names stamped with the
// local time, and the check that keeps a name taken from a scene setting
// from reaching outside the root (the courseware tool empties its folder).

#include <memory>
#include <string>

namespace engine {
struct Texture;
}

namespace SnapshotFolders {

/// The output root: GAME_SNAPSHOT_ROOT, else "snapshot_root" of the config file, else "{persistent data}/snapshot".
std::string Root();
/// Whether `name` is one plain file name: not empty, no "/" or "\", not "." or "..".
bool IsPlainName(const std::string& name);
/// `text` with every "/" and "\" turned into "_", so a clip name cannot open a sub-folder.
std::string FileNamePart(std::string text);
/// Seconds from 1970-01-01 00:00:00 to the current local time, to the nearest whole second, as decimal text.
std::string GetTimeStamp();
/// Encodes `picture` as PNG into "{folder}/{fileName}.png", making the folder; false (logged) when it cannot.
bool WritePNG(const std::string& folder, const std::string& fileName, const std::shared_ptr<engine::Texture>& picture);

}  // namespace SnapshotFolders
