#pragma once
// NumberText: the number texts the game writes and reads, in the forms of
// .NET's invariant culture, so that stored texts and shown numbers come out
// as the game always wrote them.
//
// Formats (a letter and an optional precision, letter case as noted):
//   ""  / "G" / "Gn"   general: n significant digits (no n, or 0: 7 for a
//                      float, 15 for a double), trailing zeros dropped,
//                      scientific "1.5E+07" when the exponent is below -4 or
//                      not below n; "g" writes "e"
//   "Fn"/ "fn"         fixed: n decimals (no n: 2)
//   "Dn"/ "dn"         integers only: at least n digits, the sign in front
//                      (for integers "" and "G" are "D")
//   "Xn"/ "xn"         integers only: at least n hex digits (upper / lower
//                      case), a negative value as its 32-bit two's complement
// Rounding is to the nearest text of the exact binary value, a tie to the
// even last digit: 0.125 with "F2" gives "0.12", 2.5 with "F0" gives "2".
// NaN and the infinities print as "NaN", "Infinity" and "-Infinity". Any
// other format is a caller's mistake: std::invalid_argument.
//
// Parsing raises ValueFormatError for a text that is not a number.

#include <string>
#include <string_view>

class NumberText {
 public:
  static std::string formatFloat(float value, std::string_view format);     // "" is "G" with 7 digits
  static std::string formatDouble(double value, std::string_view format);   // "" is "G" with 15 digits
  static std::string formatInt(int value, std::string_view format);         // "", "D", "X" forms

  // A decimal float: spaces around, a sign, "." as the decimal point, an
  // exponent; "NaN" and "Infinity" in any letter case. Too large a value
  // reads as an infinity, too small a one as zero.
  static float parseFloat(std::string_view text);
  // Spaces around, an optional sign and ASCII digits; out of range is an error.
  static int parseInt(std::string_view text);
  // One or more hex digits with spaces around, read as a byte (0..255).
  static int parseHexByte(std::string_view text);
};
