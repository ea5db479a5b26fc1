/*
 * Gathers manifest items as JSON text alongside the file bytes, then has libzip pack both into an
 * archive held in memory. Adding a file only extends that state; compression waits until the
 * package is built. Building leaves the state unchanged, so a builder can be extended and built
 * again.
 */
#include "support/PackageBuilder.h"

#include <zip.h>

#include <nlohmann/json.hpp>

#include <stdexcept>

std::string PackageBuilder::zip(const Entries& entries) {
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* target = zip_source_buffer_create(nullptr, 0, 0, &error);
  if (!target) throw std::runtime_error("cannot make a zip buffer");
  // The archive takes over one reference and drops it on closing; this second one keeps the buffer
  // readable afterwards.
  zip_source_keep(target);
  zip_t* archive = zip_open_from_source(target, ZIP_TRUNCATE, &error);
  if (!archive) {
    zip_source_free(target);
    throw std::runtime_error("cannot open a zip buffer");
  }
  for (const auto& [name, data] : entries) {
    // The final 0 leaves ownership with `entries`: libzip reads these bytes only in zip_close, so
    // they must stay alive until then.
    zip_source_t* source = zip_source_buffer(archive, data.data(), data.size(), 0);
    if (!source || zip_file_add(archive, name.c_str(), source, ZIP_FL_ENC_UTF_8) < 0) {
      zip_source_free(source);
      zip_discard(archive);
      zip_source_free(target);
      throw std::runtime_error("cannot add " + name);
    }
  }
  if (zip_close(archive) != 0) {
    zip_discard(archive);
    zip_source_free(target);
    throw std::runtime_error("cannot write the zip");
  }
  std::string bytes;
  if (zip_source_open(target) == 0) {
    zip_source_seek(target, 0, SEEK_END);
    zip_int64_t size = zip_source_tell(target);
    zip_source_seek(target, 0, SEEK_SET);
    bytes.resize(static_cast<std::size_t>(size));
    zip_source_read(target, bytes.data(), static_cast<zip_uint64_t>(size));
    zip_source_close(target);
  }
  zip_source_free(target);
  return bytes;
}

PackageBuilder& PackageBuilder::add(const std::string& name, const std::string& type, const std::string& file,
                                    std::string bytes, const std::string& recordClass) {
  nlohmann::ordered_json item{{"name", name}, {"type", type}, {"file", file}};
  if (!recordClass.empty()) item["class"] = recordClass;
  // The comma goes before every item but the first, so two items give {...},{...}.
  if (!m_manifest.empty()) m_manifest += ",";
  m_manifest += item.dump();
  m_files.emplace_back(file, std::move(bytes));
  return *this;
}

std::string PackageBuilder::build() const {
  Entries entries{{"manifest.json", "{\"assets\": [" + m_manifest + "]}"}};
  entries.insert(entries.end(), m_files.begin(), m_files.end());
  return zip(entries);
}
