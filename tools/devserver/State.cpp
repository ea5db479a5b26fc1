/*
 * Finds accounts and messaging-app profiles by linear search and moves the whole state between
 * memory and one JSON file. Lookups return null when nothing matches. load() builds a fresh State,
 * and save() puts the new file in place of the old one only after it has been written and closed
 * without error.
 */
#include "State.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace devserver {

Account* State::byId(int id) {
  for (Account& account : accounts)
    if (account.record.id == id) return &account;
  return nullptr;
}

Account* State::byPhone(const std::string& phone) {
  // An account without a phone holds "", so an empty search would otherwise return the first of
  // those.
  if (phone.empty()) return nullptr;
  for (Account& account : accounts)
    if (account.record.phone == phone) return &account;
  return nullptr;
}

Account* State::byOpenId(const std::string& openId) {
  if (openId.empty()) return nullptr;
  for (Account& account : accounts)
    if (account.record.wx_open_id == openId) return &account;
  return nullptr;
}

const WxProfile* State::wxProfile(const std::string& openId) const {
  for (const WxProfile& profile : wxProfiles)
    if (profile.open_id == openId) return &profile;
  return nullptr;
}

std::optional<State> State::load(const std::string& file, std::string& error) {
  State state;
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    // No file yet, as on a first start, gives an empty state whose nextId is 1.
    if (!std::filesystem::exists(file)) return state;
    error = "cannot read " + file;
    return std::nullopt;
  }
  auto json = Json::parse(in, nullptr, false);
  try {
    if (json.is_discarded()) throw RecordError("not JSON");
    fromJson(json, state, "state");
  } catch (const RecordError& e) {
    error = file + ": " + e.what();
    return std::nullopt;
  }
  return state;
}

bool State::save(const std::string& file, std::string& error) const {
  const std::string temporary = file + ".tmp";
  const std::string text = toJson(*this).dump(1, '\t');
  // Account data: made for the owner only from the start, never readable by others in between.
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd >= 0) ::fchmod(fd, 0600);   // a file left over from before keeps no wider mode
  std::FILE* out = fd >= 0 ? ::fdopen(fd, "wb") : nullptr;
  if (!out) {
    // Until fdopen() succeeds the descriptor must be closed here; afterwards fclose() closes it.
    if (fd >= 0) ::close(fd);
    error = "cannot write " + temporary;
    return false;
  }
  const bool written = std::fwrite(text.data(), 1, text.size(), out) == text.size();
  // fclose() flushes what is still buffered, so a full disk may show up only in its result.
  const bool closed = std::fclose(out) == 0;
  std::error_code failed;
  // The temporary file lies in the same folder, so the rename replaces the old file in one step.
  if (written && closed) std::filesystem::rename(temporary, file, failed);
  if (!written || !closed || failed) {
    std::filesystem::remove(temporary, failed);
    error = "cannot write " + file;
    return false;
  }
  return true;
}

}  // namespace devserver
