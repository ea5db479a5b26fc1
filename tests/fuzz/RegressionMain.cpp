// Replays the fuzz targets' kept inputs without libFuzzer: every file of
// corpus/<target> and regressions/<target> goes through that target's
// entry once. A target aborts when its reader breaks a promise, so a
// passing run prints the count of inputs and returns 0. Arguments, when
// given, name the targets to run (all of them otherwise).

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/core/Log.h"

#define FUZZ_ENTRY(name) extern "C" int name##_fuzzOneInput(const std::uint8_t* data, std::size_t size);
#include "FuzzEntries.inc"
#undef FUZZ_ENTRY

namespace {

using Entry = int (*)(const std::uint8_t*, std::size_t);

struct Target {
  const char* name;
  Entry entry;
};

#define FUZZ_ENTRY(name) Target{#name, &name##_fuzzOneInput},
const Target kTargets[] = {
#include "FuzzEntries.inc"
};
#undef FUZZ_ENTRY

std::vector<std::filesystem::path> inputsOf(const std::string& target) {
  std::vector<std::filesystem::path> files;
  for (const char* folder : {"corpus", "regressions"}) {
    std::filesystem::path dir = std::filesystem::path(FUZZ_INPUTS_ROOT) / folder / target;
    std::error_code error;
    if (!std::filesystem::is_directory(dir, error)) continue;
    for (const auto& file : std::filesystem::directory_iterator(dir))
      if (file.is_regular_file() && file.path().filename().string()[0] != '.') files.push_back(file.path());
  }
  std::sort(files.begin(), files.end());
  return files;
}

std::vector<std::uint8_t> readAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

int main(int argc, char** argv) {
  core::Log::setConsoleLevel(core::LogLevel::Off);   // refused inputs log errors by design
  int inputs = 0;
  for (const Target& target : kTargets) {
    if (argc > 1 && std::find_if(argv + 1, argv + argc, [&](const char* a) { return target.name == std::string(a); }) ==
                        argv + argc)
      continue;
    for (const auto& path : inputsOf(target.name)) {
      std::printf("%s: %s\n", target.name, path.filename().string().c_str());
      std::fflush(stdout);   // the last line names the input when a target aborts
      std::vector<std::uint8_t> bytes = readAll(path);
      target.entry(bytes.data(), bytes.size());
      ++inputs;
    }
  }
  std::printf("%d inputs replayed\n", inputs);
  return 0;
}
