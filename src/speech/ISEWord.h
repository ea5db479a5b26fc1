/*
 * Maps the JSON reply for a single word onto nested records that JsonRecordReader can fill. A
 * record is a set of macro-made properties plus a static jsonFields() tuple that ties the JSON
 * keys to the private members. Records hold each other by value, so an inner class must be
 * complete before the class that contains it, which is why the root, ISEWord, comes last.
 * IseScoring::ScoreDeviceWord walks down from the root through the getters and reads the rejection
 * flag, the total score and the content of the innermost node.
 */
#pragma once
// The host's evaluation reply for one word (the SDK's XML result rendered
// as JSON). Keys are the property names; other keys are skipped; every
// score is text, from 0 to 5. The scored node is
// xml_result.read_word.rec_paper.read_word. The records of the deeper
// levels (sentence, word, syllable, phone) can be read on their own, but
// no property of the tree leads to them.

#include <string>
#include <tuple>
#include <vector>

#include "speech/IseReplyProperty.h"

// Positions stay text like the scores: nothing in these records converts a value, so a number is
// parsed only where it is used.
class PhoneItem_Word {
  ISE_REPLY_PROPERTY(std::string, gwpp)
  ISE_REPLY_PROPERTY(std::string, end_pos)
  ISE_REPLY_PROPERTY(std::string, beg_pos)
  ISE_REPLY_PROPERTY(std::string, content)
  ISE_REPLY_PROPERTY(std::string, dp_message)

 public:
  // ISE_REPLY_PROPERTY ends in a private section, so the public label above is needed for the
  // reader to reach this function. The function itself is a member and may therefore name the
  // private m_ fields.
  static auto jsonFields() {
    // ISE_REPLY_FIELD turns the property name into the key, so renaming a property also changes
    // the JSON key it is read from.
    return std::tuple{ISE_REPLY_FIELD(PhoneItem_Word, gwpp), ISE_REPLY_FIELD(PhoneItem_Word, end_pos),
                      ISE_REPLY_FIELD(PhoneItem_Word, beg_pos), ISE_REPLY_FIELD(PhoneItem_Word, content),
                      ISE_REPLY_FIELD(PhoneItem_Word, dp_message)};
  }
};

class SyllItem_Word {
  ISE_REPLY_PROPERTY(std::string, magnitude_value)
  ISE_REPLY_PROPERTY(std::string, dur_value)
  ISE_REPLY_PROPERTY(std::string, pitch_value)
  ISE_REPLY_PROPERTY(std::string, end_pos)
  ISE_REPLY_PROPERTY(std::string, syll_score)
  ISE_REPLY_PROPERTY(std::string, beg_pos)
  ISE_REPLY_PROPERTY(std::string, content)
  ISE_REPLY_PROPERTY(std::vector<PhoneItem_Word>, phone)

 public:
  // A property missing from this tuple would still compile and have its getter, but the reader
  // would not be told of it; a new property has to be added in both places.
  static auto jsonFields() {
    return std::tuple{ISE_REPLY_FIELD(SyllItem_Word, magnitude_value), ISE_REPLY_FIELD(SyllItem_Word, dur_value),
                      ISE_REPLY_FIELD(SyllItem_Word, pitch_value),     ISE_REPLY_FIELD(SyllItem_Word, end_pos),
                      ISE_REPLY_FIELD(SyllItem_Word, syll_score),      ISE_REPLY_FIELD(SyllItem_Word, beg_pos),
                      ISE_REPLY_FIELD(SyllItem_Word, content),         ISE_REPLY_FIELD(SyllItem_Word, phone)};
  }
};

class Word_Word {
  ISE_REPLY_PROPERTY(std::string, end_pos)
  ISE_REPLY_PROPERTY(std::string, index)
  ISE_REPLY_PROPERTY(std::string, total_score)
  ISE_REPLY_PROPERTY(std::string, global_index)
  ISE_REPLY_PROPERTY(std::string, beg_pos)
  ISE_REPLY_PROPERTY(std::string, content)
  ISE_REPLY_PROPERTY(std::string, dp_message)
  ISE_REPLY_PROPERTY(std::vector<SyllItem_Word>, syll)

 public:
  static auto jsonFields() {
    return std::tuple{ISE_REPLY_FIELD(Word_Word, end_pos),      ISE_REPLY_FIELD(Word_Word, index),
                      ISE_REPLY_FIELD(Word_Word, total_score),  ISE_REPLY_FIELD(Word_Word, global_index),
                      ISE_REPLY_FIELD(Word_Word, beg_pos),      ISE_REPLY_FIELD(Word_Word, content),
                      ISE_REPLY_FIELD(Word_Word, dp_message),   ISE_REPLY_FIELD(Word_Word, syll)};
  }
};

// Holds one word object, not an array, unlike the sentence reply, whose sentence node holds a
// vector of words.
class Sentence_Word {
  ISE_REPLY_PROPERTY(std::string, end_pos)
  ISE_REPLY_PROPERTY(std::string, index)
  ISE_REPLY_PROPERTY(std::string, beg_pos)
  ISE_REPLY_PROPERTY(std::string, content)
  ISE_REPLY_PROPERTY(Word_Word, word)

 public:
  static auto jsonFields() {
    return std::tuple{ISE_REPLY_FIELD(Sentence_Word, end_pos), ISE_REPLY_FIELD(Sentence_Word, index),
                      ISE_REPLY_FIELD(Sentence_Word, beg_pos), ISE_REPLY_FIELD(Sentence_Word, content),
                      ISE_REPLY_FIELD(Sentence_Word, word)};
  }
};

// The node that decides the result. ScoreDeviceWord needs both is_rejected and total_score to
// parse; if is_rejected is still "", the attempt becomes a failed result.
class Read_word_Word {
  ISE_REPLY_PROPERTY(std::string, reject_type)
  ISE_REPLY_PROPERTY(std::string, end_pos)
  ISE_REPLY_PROPERTY(std::string, is_rejected)   // "true" or "false", any letter case, blanks around
  ISE_REPLY_PROPERTY(std::string, except_info)
  ISE_REPLY_PROPERTY(std::string, total_score)   // decimal, 0 to 5
  ISE_REPLY_PROPERTY(std::string, beg_pos)
  ISE_REPLY_PROPERTY(std::string, content)       // the host's copy of the reference word

 public:
  static auto jsonFields() {
    return std::tuple{ISE_REPLY_FIELD(Read_word_Word, reject_type), ISE_REPLY_FIELD(Read_word_Word, end_pos),
                      ISE_REPLY_FIELD(Read_word_Word, is_rejected), ISE_REPLY_FIELD(Read_word_Word, except_info),
                      ISE_REPLY_FIELD(Read_word_Word, total_score), ISE_REPLY_FIELD(Read_word_Word, beg_pos),
                      ISE_REPLY_FIELD(Read_word_Word, content)};
  }
};

class Rec_paper_Word {
  ISE_REPLY_PROPERTY(Read_word_Word, read_word)

 public:
  static auto jsonFields() { return std::tuple{ISE_REPLY_FIELD(Rec_paper_Word, read_word)}; }
};

// The outer of the two nodes keyed read_word; the inner one, with the scores, is Read_word_Word
// under rec_paper.
class Read_word1 {
  ISE_REPLY_PROPERTY(std::string, lan)
  ISE_REPLY_PROPERTY(std::string, type)
  ISE_REPLY_PROPERTY(std::string, version)
  ISE_REPLY_PROPERTY(Rec_paper_Word, rec_paper)

 public:
  static auto jsonFields() {
    return std::tuple{ISE_REPLY_FIELD(Read_word1, lan), ISE_REPLY_FIELD(Read_word1, type),
                      ISE_REPLY_FIELD(Read_word1, version), ISE_REPLY_FIELD(Read_word1, rec_paper)};
  }
};

class Xml_result_Word {
  ISE_REPLY_PROPERTY(Read_word1, read_word)

 public:
  static auto jsonFields() { return std::tuple{ISE_REPLY_FIELD(Xml_result_Word, read_word)}; }
};

// The getters return const references into this object, so a chain such as
// xml_result().read_word() copies nothing and its result is valid only while the ISEWord lives.
class ISEWord {
  ISE_REPLY_PROPERTY(Xml_result_Word, xml_result)

 public:
  static auto jsonFields() { return std::tuple{ISE_REPLY_FIELD(ISEWord, xml_result)}; }
};
