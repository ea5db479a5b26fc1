#pragma once
// The one entry through which missions, game modes, card games and the HUD
// ask for spoken prompt lines: a built-in voice clip played with a callback
// when its length has run out (SpeakTts), and the talking mascot flying
// across the screen while a clip repeats (IntervalAnimation). The s1 ... s99
// constants are the game's companion lines, written exactly as the lines'
// clips are named under Sounds/Dialogs (punctuation included: a clip path is
// its line's text). Start and StopAll are kept for callers and do nothing.
//
// SpeakTts's callback rides on a game-time timer of the clip's length, not
// on the sound: a later clip that cuts this one off on the sound service, or
// StopAll, leaves every callback on its own schedule.

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "speech/Tts.h"

class Dialogue {
 public:
  using Pronouncer = Orn::BaiduAip::Speech::Tts::Pronouncer;

  /// Plays the built-in clip "Sounds/" + content once on SoundService and calls `callback` (when set)
  /// after the clip's length of game time. Throws std::runtime_error, having played and scheduled
  /// nothing, when there is no such clip.
  static void SpeakTts(const std::string& content, std::function<void()> callback);
  /// The talking mascot flies across the screen without a subtitle while the clip ("Sounds/" + content,
  /// or downloaded from `url` when it is not empty) plays `repeat` times; then `callback`.
  static void IntervalAnimation(const std::string& content, Pronouncer pronouncer, std::function<void()> callback,
                                const std::string& url, int repeat);
  /// Nothing happens: the callback is never invoked.
  static void Start(const std::string& content, std::function<void()> callback);
  /// Nothing happens: the callback is never invoked.
  static void Start(const std::vector<std::string>& contents, std::function<void()> callback);
  /// Nothing happens: running clips and their callbacks go on.
  static void StopAll();

  static constexpr const char* s1 = "赶快点击下面的卡片，获得更多的宝贝！";
  static constexpr const char* s2 = "试着跟我读一次吧！";
  static constexpr const char* s3 = "太可惜了，点击<img src='ui://xgmqmycdvr8v2az'/>按钮重来一次吧！";
  static constexpr const char* s4 = "真棒！现在我们开始一起寻找宝贝吧！";
  static constexpr const char* s5 = "哇哦！打败魔卡！";
  static constexpr const char* s6 = "快跟我一起读吧！用声波来打败它们！";
  static constexpr const char* s7 = "哦，读的声音越大越准确获得更多光能币！";
  static constexpr const char* s8 = "来！跟我读！";
  static constexpr const char* s9 = "非常棒！";
  static constexpr const char* s10 = "获得两枚光能币";
  static constexpr const char* s11 = "发音不标准，别灰心！加油！";
  static constexpr const char* s12 = "有新的挑战了！";
  static constexpr const char* s13 = "需要根据我的读音找出相应的卡片！";
  static constexpr const char* s14 = "快根据我念的单词，选择相应的卡片吧！";
  static constexpr const char* s15 = "Good！选择正确，我们继续前进吧！";
  static constexpr const char* s16 = "继续前进吧！";
  static constexpr const char* s17 = "哦哦，看来我们需要再仔细一点！";
  static constexpr const char* s18 = "哇噢，有拼写卡片！";
  static constexpr const char* s19 = "根据我念的单词，正确的拼写出来！";
  static constexpr const char* s20 = "哇哦，填写正确！继续前行！";
  static constexpr const char* s21 = "太可惜了，就差一点！加油！";
  static constexpr const char* s22 = "恭喜连续获得3个宝贝";
  static constexpr const char* s23 = "来吧，跟着我读！";
  static constexpr const char* s24 = "好了，到你读了！";
  static constexpr const char* s25 = "真棒！加油！";
  static constexpr const char* s26 = "前面读的非常好！剩下的卡片就交给你了！";
  static constexpr const char* s27 = "";
  static constexpr const char* s28 = "你还是很有实力的！继续加油吧";
  static constexpr const char* s29 = "新的挑战开始！";
  static constexpr const char* s30 = "我来看看怎么过关吧！";
  static constexpr const char* s31 = "我用提问，你大声念出答案吧！";
  static constexpr const char* s32 = "问题开始啦！准备好！";
  static constexpr const char* s33 = "What's this？";
  static constexpr const char* s34 = "真棒！看来我们的方法对了！";
  static constexpr const char* s35 = "我们继续吧！";
  static constexpr const char* s36 = "问答卡来啦！";
  static constexpr const char* s37 = "还是根据我念的问题选择正确的卡片！";
  static constexpr const char* s38 = "我们开始吧！";
  static constexpr const char* s39 = "which is the {0}？";   // {0}: a word
  static constexpr const char* s40 = "yeah！选对了！我们继续前进吧！";
  static constexpr const char* s41 = "情景卡片通关可以获得钻石，钻石可以用于城市建设和能源供应！";
  static constexpr const char* s42 = "我们开始吧！根据提示跟读他们的对话！";
  static constexpr const char* s43 = "读的非常棒！";
  static constexpr const char* s44 = "读的太棒了,我们获得了一枚钻石！";
  static constexpr const char* s45 = "下面根据提示你试试自己读吧！";
  static constexpr const char* s46 = "非常棒！我们一起继续努力吧！";
  static constexpr const char* s47 = "{Nice}发音错误！不要太马虎噢！";
  static constexpr const char* s48 = "恭喜获得一枚钻石";
  static constexpr const char* s49 = "美好的时光到来了！我们的家园多么美丽祥和！";
  static constexpr const char* s50 = "前方发现破坏兽！快用咕咕秘术消灭它！";
  static constexpr const char* s51 = "前方发现破坏兽!";
  static constexpr const char* s52 = "破坏兽逃走了，继续追！";
  static constexpr const char* s53 = "太棒了！继续前进！";
  static constexpr const char* s54 = "我们成功反击了破坏兽，城市有所好转……";
  static constexpr const char* s55 = "漂亮！继续反击";
  static constexpr const char* s56 = "让我们进入下一关吧！";
  static constexpr const char* s57 = "干得好！我们击败了破坏兽！";
  static constexpr const char* s58 = "Good!";
  static constexpr const char* s59 = "Perfect!奖励一颗心";
  static constexpr const char* s60 = "发现一大波破坏兽，迎接挑战！";
  static constexpr const char* s61 = "糟糕，拼错了!";
  static constexpr const char* s62 = "还需继续努力哦";
  static constexpr const char* s63 = "干得好！继续前进！";
  static constexpr const char* s64 = "";
  static constexpr const char* s65 = "";
  static constexpr const char* s66 = "";
  static constexpr const char* s67 = "";
  static constexpr const char* s68 = "";
  static constexpr const char* s69 = "";
  static constexpr const char* s70 = "";
  static constexpr const char* s71 = "";
  static constexpr const char* s72 = "";
  static constexpr const char* s73 = "";
  static constexpr const char* s74 = "";
  static constexpr const char* s75 = "";
  static constexpr const char* s76 = "";
  static constexpr const char* s77 = "";
  static constexpr const char* s78 = "";
  static constexpr const char* s79 = "";
  static constexpr const char* s80 = "";
  static constexpr const char* s81 = "";
  static constexpr const char* s82 = "";
  static constexpr const char* s83 = "";
  static constexpr const char* s84 = "";
  static constexpr const char* s85 = "";
  static constexpr const char* s86 = "";
  static constexpr const char* s87 = "";
  static constexpr const char* s88 = "";
  static constexpr const char* s89 = "";
  static constexpr const char* s90 = "";
  static constexpr const char* s91 = "";
  static constexpr const char* s92 = "";
  static constexpr const char* s93 = "";
  static constexpr const char* s94 = "";
  static constexpr const char* s95 = "";
  static constexpr const char* s96 = "";
  static constexpr const char* s97 = "";
  static constexpr const char* s98 = "";
  static constexpr const char* s99 = "";
};
