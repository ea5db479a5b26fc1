#pragma once
// The host's evaluation replies hold their values as properties named like
// the JSON keys: a getter Name() and a setter Name(value) over a private
// m_Name. ISE_REPLY_PROPERTY declares one; ISE_REPLY_FIELD names it in the
// record's jsonFields() (the key is the property's name), so the JSON
// reader fills the private value.

#include <string>
#include <utility>

#include "framework/utils/JsonField.h"

#define ISE_REPLY_PROPERTY(Type, Name)                   \
 public:                                                 \
  const Type& Name() const { return m_##Name; }          \
  void Name(Type value) { m_##Name = std::move(value); } \
                                                         \
 private:                                                \
  Type m_##Name{};

#define ISE_REPLY_FIELD(Record, Name) JsonField { #Name, &Record::m_##Name }
