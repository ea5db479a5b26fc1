#pragma once
// The error the value readers raise to their caller when a text does not
// hold the value asked for: a number that does not parse, an item that is
// missing, a colour text that is too short, a JSON value that does not
// convert. The readers that fall back to a value and log instead say so in
// their own headers; everything else of theirs that fails throws this.

#include <stdexcept>
#include <string>

class ValueFormatError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};
