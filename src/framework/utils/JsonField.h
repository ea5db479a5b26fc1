#pragma once
// JsonField: one field of a record as the JSON writer sees it, its key and
// its member. A record that is written as JSON lists its fields, in their
// declaration order, in a static function jsonFields():
//
//   struct GetSmsCodeParam : ServerApiRequestParam {
//     std::optional<std::string> phone;   // a text that may be unset: null while unset
//     int type = 0;
//     static auto jsonFields() {
//       return std::tuple{JsonField{"phone", &GetSmsCodeParam::phone},
//                         JsonField{"type", &GetSmsCodeParam::type}};
//     }
//   };
//
// The keys are the record's field names. A derived record puts its base's
// first: std::tuple_cat(Base::jsonFields(), std::tuple{...}). An explicit
// list (rather than something that finds the members) keeps the written
// keys in plain sight next to the fields they come from.

template <class Record, class Member>
struct JsonField {
  const char* name;
  Member Record::*member;
};

// Spelled out for compilers without class template argument deduction for
// aggregates (Clang before 17, which the fuzz build uses).
template <class Record, class Member>
JsonField(const char*, Member Record::*) -> JsonField<Record, Member>;
