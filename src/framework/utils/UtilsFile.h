#pragma once
// Utils: see Utils.h. Files and folders of the local cache, image files
// read into textures, QR codes drawn into and read from pixel arrays, XML
// text parsed into documents. Paths use "/"; the persistent data folder is
// engine::AppEnvironment::persistentDataPath(). Every function runs on the
// caller's thread and shares no state, so the cache size can be measured
// on a worker. Only PersistenceToLocal and WriteText swallow their errors (after
// logging them) and LoadFile answers absent; the others throw.

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/engine/Color32.h"
#include "platform/engine/Texture.h"

namespace pugi {
class xml_document;
}

namespace Utils {

/// Writes `info` to path + ".tmp", then moves that onto `path` unless `path` exists; logs "{0}  {1}" (error, path) on failure.
void PersistenceToLocal(std::span<const std::uint8_t> info, const std::string& path);
/// Creates the folder part of the file path `path` when it is not empty and missing.
void CreateDirectory(const std::string& path);
/// Creates the folder `path` and its parents when missing.
void ExistDirectory(const std::string& path);
/// Replaces the file path + "//" + name by a text file holding `info` and a line end; a name leaving `path` throws.
void CreateFile(const std::string& path, const std::string& name, const std::string& info);
/// The whole text of path + "//" + name, or absent when it cannot be opened (or the name leaves `path`).
std::optional<std::string> LoadFile(const std::string& path, const std::string& name);
/// Writes `value` (UTF-8, no byte-order mark) as the whole content of the file `url`; errors are logged at info level.
void WriteText(const std::string& url, const std::string& value);
/// Deletes path + "//" + name; a name leaving `path` throws.
void DeleteFile(const std::string& path, const std::string& name);
/// Whether the file "{persistent data folder}/{relativePath}" exists; false for a path leaving that folder.
bool AssetExistsLocal(const std::string& relativePath);
/// Bytes of every file under the folder, sub-folders included (links are not followed); 0 for a missing folder.
std::int64_t GetDirectorySize(const std::string& dirPath);
/// The size of a file, or the sum over a folder's entries (links are not followed); throws for anything else.
std::int64_t GetFileSize(const std::string& filePath);
/// Deletes everything inside the folder (a link is removed, never followed); the folder stays. Throws for a missing folder.
void RemoveDirs(const std::string& dir);
/// The document parsed from the text, without DTD processing or entity expansion; throws std::runtime_error when malformed.
std::unique_ptr<pugi::xml_document> GetXML(const std::string& _xml);
/// The same as GetXML.
std::unique_ptr<pugi::xml_document> getXML(const std::string& _xml);

/// A texture of the PNG or JPEG file's own size and pixels; throws std::runtime_error for a missing or undecodable file.
std::shared_ptr<engine::Texture> LoadTexture(const std::string& url);

/// A width x height pixel array (rows bottom first) of the text's QR code, centred in a quiet zone; throws if it cannot fit.
std::vector<engine::Color32> Encode(const std::string& textForEncoding, int width, int height);
/// A 256 x 256 texture with the QR code of `value`; left blank (and logged) for an empty value.
std::shared_ptr<engine::Texture> QREncode(const std::string& value);
/// The text of the first QR code in the pixel array (rows bottom first), or absent; throws unless it has width x height colours.
std::optional<std::string> QRDecode(const std::vector<engine::Color32>& colors, int width, int height);

}  // namespace Utils
