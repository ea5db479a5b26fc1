#pragma once
// Reads of the bus events a battle test recorded as one line each
// ("attackTrigger true cat").

#include <string>
#include <vector>

/// How many recorded lines are exactly `line`.
inline int CountLines(const std::vector<std::string>& events, const std::string& line) {
  int n = 0;
  for (const std::string& e : events) n += e == line ? 1 : 0;
  return n;
}

/// The recorded lines that start with `prefix`, in order.
inline std::vector<std::string> LinesStartingWith(const std::vector<std::string>& events, const std::string& prefix) {
  std::vector<std::string> out;
  for (const std::string& e : events)
    if (e.rfind(prefix, 0) == 0) out.push_back(e);
  return out;
}
