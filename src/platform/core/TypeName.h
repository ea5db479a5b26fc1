#pragma once
// Readable type names for logs and registries ("Tools::SimpleTask",
// "DelayTask"): the demangled name of a type, without "struct "/"class ".

#include <string>
#include <typeinfo>

namespace core {

std::string demangle(const std::type_info& type);   // demangled full name of a type

template <class T>
std::string typeName() {
  return demangle(typeid(T));
}

template <class T>
std::string dynamicTypeName(const T& object) {       // name of the object's most derived type
  return demangle(typeid(object));
}

}  // namespace core
