/*
 * Mirrors the nesting of the reply with one record per JSON level, declared innermost first
 * because a record must be known before another can name it as a property type. Every property
 * appears twice, once in its declaration and once in jsonFields, which is the list offered to the
 * JSON reader. A property added to the first place only would therefore stay at its default, and
 * renaming one changes the key it answers to.
 */
#pragma once
// The host's evaluation reply for a sentence (the SDK's XML result
// rendered as JSON). Keys are the property names; other keys are skipped;
// every score is text, from 0 to 5. The scored node is
// xml_result.read_sentence.rec_paper.read_chapter, whose "sentence" is one
// object holding the word items. The syllable and phone records can be
// read on their own, but no property of the tree leads to them.

#include <string>
#include <tuple>
#include <vector>

#include "speech/IseReplyProperty.h"

// The innermost record, held as a list by Syll_Sentence; positions stay text here as in the
// records above it.
class PhoneItem_Sentence {
  ISE_REPLY_PROPERTY(std::string, end_pos)
  ISE_REPLY_PROPERTY(std::string, beg_pos)
  ISE_REPLY_PROPERTY(std::string, content)
  ISE_REPLY_PROPERTY(std::string, dp_message)

 public:
  // Stated public again so that the reader can call it whatever access the macros leave behind;
  // static because the list describes the type and needs no object.
  static auto jsonFields() {
    return std::tuple{ISE_REPLY_FIELD(PhoneItem_Sentence, end_pos), ISE_REPLY_FIELD(PhoneItem_Sentence, beg_pos),
                      ISE_REPLY_FIELD(PhoneItem_Sentence, content), ISE_REPLY_FIELD(PhoneItem_Sentence, dp_message)};
  }
};

// No record below names this type, and WordItem_Sentence has no property for syllables, so
// syllables nested in a word of the reply are skipped as an unknown key.
class Syll_Sentence {
  ISE_REPLY_PROPERTY(std::string, end_pos)
  ISE_REPLY_PROPERTY(std::string, syll_score)
  ISE_REPLY_PROPERTY(std::string, beg_pos)
  ISE_REPLY_PROPERTY(std::string, content)
  ISE_REPLY_PROPERTY(std::vector<PhoneItem_Sentence>, phone)

 public:
  static auto jsonFields() {
    return std::tuple{ISE_REPLY_FIELD(Syll_Sentence, end_pos), ISE_REPLY_FIELD(Syll_Sentence, syll_score),
                      ISE_REPLY_FIELD(Syll_Sentence, beg_pos), ISE_REPLY_FIELD(Syll_Sentence, content),
                      ISE_REPLY_FIELD(Syll_Sentence, phone)};
  }
};

// One entry of the sentence's word list. A word left out still has its entry, marked by
// dp_message, so the number of entries is not the number of words spoken. An index of "2" means
// the third word. total_score runs to 5 while the hub's pass scores stand at 60, so the text must
// be converted to a number and brought to the same scale before the two are compared.
class WordItem_Sentence {
  ISE_REPLY_PROPERTY(std::string, end_pos)
  ISE_REPLY_PROPERTY(std::string, index)         // the word's position in its sentence, from 0, in decimal digits
  ISE_REPLY_PROPERTY(std::string, total_score)   // decimal, 0 to 5
  ISE_REPLY_PROPERTY(std::string, global_index)
  ISE_REPLY_PROPERTY(std::string, beg_pos)
  ISE_REPLY_PROPERTY(std::string, content)
  ISE_REPLY_PROPERTY(std::string, dp_message)    // "16": the child left the word out

 public:
  static auto jsonFields() {
    return std::tuple{ISE_REPLY_FIELD(WordItem_Sentence, end_pos),      ISE_REPLY_FIELD(WordItem_Sentence, index),
                      ISE_REPLY_FIELD(WordItem_Sentence, total_score),  ISE_REPLY_FIELD(WordItem_Sentence, global_index),
                      ISE_REPLY_FIELD(WordItem_Sentence, beg_pos),      ISE_REPLY_FIELD(WordItem_Sentence, content),
                      ISE_REPLY_FIELD(WordItem_Sentence, dp_message)};
  }
};

// word_count and the word list are read independently, and nothing here ties the one to the size
// of the other.
class Sentence_Sentence {
  ISE_REPLY_PROPERTY(std::string, word_count)
  ISE_REPLY_PROPERTY(std::string, end_pos)
  ISE_REPLY_PROPERTY(std::string, index)
  ISE_REPLY_PROPERTY(std::string, total_score)
  ISE_REPLY_PROPERTY(std::string, beg_pos)
  ISE_REPLY_PROPERTY(std::string, content)
  ISE_REPLY_PROPERTY(std::vector<WordItem_Sentence>, word)

 public:
  static auto jsonFields() {
    return std::tuple{ISE_REPLY_FIELD(Sentence_Sentence, word_count),  ISE_REPLY_FIELD(Sentence_Sentence, end_pos),
                      ISE_REPLY_FIELD(Sentence_Sentence, index),       ISE_REPLY_FIELD(Sentence_Sentence, total_score),
                      ISE_REPLY_FIELD(Sentence_Sentence, beg_pos),     ISE_REPLY_FIELD(Sentence_Sentence, content),
                      ISE_REPLY_FIELD(Sentence_Sentence, word)};
  }
};

// Holds a total_score, word_count and content of its own beside those of the sentence one level
// down, so code must be clear about which level it reads. is_rejected stays text: " True " is as
// valid as "true", so a test has to trim it and ignore case.
class Read_chapter_Sentence {
  ISE_REPLY_PROPERTY(std::string, reject_type)
  ISE_REPLY_PROPERTY(std::string, word_count)
  ISE_REPLY_PROPERTY(std::string, end_pos)
  ISE_REPLY_PROPERTY(std::string, is_rejected)   // "true" or "false", any letter case, blanks around
  ISE_REPLY_PROPERTY(std::string, except_info)
  ISE_REPLY_PROPERTY(std::string, total_score)   // decimal, 0 to 5
  ISE_REPLY_PROPERTY(std::string, beg_pos)
  ISE_REPLY_PROPERTY(std::string, content)       // the host's copy of the reference text
  ISE_REPLY_PROPERTY(Sentence_Sentence, sentence)

 public:
  static auto jsonFields() {
    return std::tuple{ISE_REPLY_FIELD(Read_chapter_Sentence, reject_type), ISE_REPLY_FIELD(Read_chapter_Sentence, word_count),
                      ISE_REPLY_FIELD(Read_chapter_Sentence, end_pos),     ISE_REPLY_FIELD(Read_chapter_Sentence, is_rejected),
                      ISE_REPLY_FIELD(Read_chapter_Sentence, except_info), ISE_REPLY_FIELD(Read_chapter_Sentence, total_score),
                      ISE_REPLY_FIELD(Read_chapter_Sentence, beg_pos),     ISE_REPLY_FIELD(Read_chapter_Sentence, content),
                      ISE_REPLY_FIELD(Read_chapter_Sentence, sentence)};
  }
};

// Adds nothing but a level of the path; without it the reader would not find read_chapter beneath
// rec_paper.
class Rec_paper_Sentence {
  ISE_REPLY_PROPERTY(Read_chapter_Sentence, read_chapter)

 public:
  // A single argument still gives a tuple, of one element, so this list has the same form as the
  // longer ones.
  static auto jsonFields() { return std::tuple{ISE_REPLY_FIELD(Rec_paper_Sentence, read_chapter)}; }
};

// Only rec_paper leads on to the scores; the three texts beside it end here.
class Read_sentence_Sentence {
  ISE_REPLY_PROPERTY(std::string, lan)
  ISE_REPLY_PROPERTY(std::string, type)
  ISE_REPLY_PROPERTY(std::string, version)
  ISE_REPLY_PROPERTY(Rec_paper_Sentence, rec_paper)

 public:
  static auto jsonFields() {
    return std::tuple{ISE_REPLY_FIELD(Read_sentence_Sentence, lan), ISE_REPLY_FIELD(Read_sentence_Sentence, type),
                      ISE_REPLY_FIELD(Read_sentence_Sentence, version), ISE_REPLY_FIELD(Read_sentence_Sentence, rec_paper)};
  }
};

class Xml_result_Sentence {
  ISE_REPLY_PROPERTY(Read_sentence_Sentence, read_sentence)

 public:
  static auto jsonFields() { return std::tuple{ISE_REPLY_FIELD(Xml_result_Sentence, read_sentence)}; }
};

// The root to read a reply into. The first word's text, for example, lies at xml_result,
// read_sentence, rec_paper, read_chapter, sentence, word[0], content.
class ISESentence {
  ISE_REPLY_PROPERTY(Xml_result_Sentence, xml_result)

 public:
  static auto jsonFields() { return std::tuple{ISE_REPLY_FIELD(ISESentence, xml_result)}; }
};
