#pragma once
// Part of speech of a word record, with the values the content packages
// store.

enum class PartOfSpeechType {
  none = 0,
  n = 1,
  v = 2,
  adj = 3,
  ad = 4,
  vt = 5,
  vi = 6,
  prep = 7,
  pron = 8,
  conj = 9,
  s = 10,
  sc = 11,
  o = 12,
  oc = 13,
  aux = 14,
  art = 15,
  num = 16,
  interj = 17,
  u = 18,
  c = 19,
  pl = 20,
  abbr = 21,
  group = 22
};
