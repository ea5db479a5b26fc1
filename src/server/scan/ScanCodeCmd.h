#pragma once
// The scan module's command, as far as its openers need it: the type says
// where the scan was started (1: from the home hub), which decides what a
// valid code leads to. A stand-in until the scanner is built.

class ScanCodeCmd {
 public:
  static ScanCodeCmd& inst();          // made on first use

  void SetType(int type) { Type = type; }

  int Type = 0;
};
