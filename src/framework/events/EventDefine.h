#pragma once
// Names of the bus events, in declaration order. The payload of each is
// an ObjectArray, read with EventArg<T> (EventArgs.h). The kinds are exact
// C++ types: bool, int, float (never double), GameType, GameTypeScores
// (missions/GameTypeScores.h), the content records as ContentRef<MapNode>,
// ContentRef<WordData> or ContentRef<PhraseData> (content/ContentRef.h),
// which read as absent once their map is replaced, and the few objects
// named below with their exact pointer or handle type. The layouts are:
//   SELECTED_CARD                     [0] ContentRef<MapNode>: the card picked on the course map
//   LOAD_CARD_SCENE_COMPLETED         none
//   MISSION_START                     [0] bool: true for the first start after loading, false for a restart
//   MISSION_PAUSE, MISSION_PLAY, MISSION_EXIT   none
//   MISSION_FAILED, MISSION_RESPAWN   never raised
//   MISSION_PROGRESS                  [0] float: progress of the whole mission, 0 to 1
//   OPEN_MISSION_FAILED_UI            none
//   OPEN_MISSION_COMPLETED_UI         [0] int: the failed answers; on an ability card GameTypeScores instead
//   TRIGGER_GAME                      [0] GameType, [1] the game's content record: ContentRef<WordData> or
//                                     ContentRef<PhraseData> for word and phrase games, the line to speak as
//                                     DialogueLineBehavior* for courseware games; [2] for the magic card's
//                                     phrase games the speaker's animator, core::WeakRef<engine::Animator>
//   END_GAME                          none
//   REFRESH_GAME_COUNT                [0] int: the count shown on the HUD
//   SPEAKABLE_TRIGGER                 [0] bool: the child may speak now; [1] when true, the record to speak
//                                     (ContentRef<WordData> or ContentRef<PhraseData>)
//   SPEAKED                           [0] float: the answer's score, 0 to 100; -1 when there is none
//   IFLYTEK_INIT_COMPLETE             none
//   LOAD_ALL_ELEMENTS_ASSET_COMPLETED [0] bool: every element loaded
//   UNLOAD_ALL_ELEMENTS_ASSET_COMPLETED none
//   REFRESH_SUBTITLE                  [0] DialogueLineBehavior*: the line that starts; none when it stops
//   DUBBING_COMPLETE                  [0] std::shared_ptr<engine::AudioClip>: the child's recording,
//                                     [1] DialogueLineBehavior*: the line it was recorded for
//   ALL_DUBBING_COMPLETE              none
//   LOADING_PROGRESS                  [0] float: percent of elements loaded, [1] float: download speed
//   REFRESH_IMAGE                     [0] the picture's url, [1] the marks covering the frame (none
//                                     without marks); or [0] "" to hide
//   REFRESH_TEXT_AREA                 [0] text, [1] int font size, [2] 2D position; none to hide
//   GOTO_FRAME                        never raised
//   QR_CODE_SCANNING                  [0] the scanned text
//   MC_WORD_MODE                      [0] bool: word mode (true) or phrase mode (false)

class EventDefine {
 public:
  static constexpr const char* SELECTED_CARD = "selectedCardFromUI";
  static constexpr const char* LOAD_CARD_SCENE_COMPLETED = "loadCardSceneCompleted";
  static constexpr const char* MISSION_START = "missionStart";
  static constexpr const char* MISSION_PAUSE = "missionPause";
  static constexpr const char* MISSION_PLAY = "missionPlay";
  static constexpr const char* MISSION_EXIT = "missionExit";
  static constexpr const char* MISSION_FAILED = "missionFailed";
  static constexpr const char* MISSION_RESPAWN = "missionRespawn";
  static constexpr const char* MISSION_PROGRESS = "missionProgress";
  static constexpr const char* OPEN_MISSION_FAILED_UI = "openMissionFailedUI";
  static constexpr const char* OPEN_MISSION_COMPLETED_UI = "openMissionCompletedUI";
  static constexpr const char* TRIGGER_GAME = "triggerGame";
  static constexpr const char* END_GAME = "endGame";
  static constexpr const char* REFRESH_GAME_COUNT = "refreshGameCount";
  static constexpr const char* SPEAKABLE_TRIGGER = "attackTrigger";
  static constexpr const char* SPEAKED = "speakedFromUI";
  static constexpr const char* IFLYTEK_INIT_COMPLETE = "IFLYTEKInitComplete";
  static constexpr const char* LOAD_ALL_ELEMENTS_ASSET_COMPLETED = "loadAllElementsAssetCompleted";
  static constexpr const char* UNLOAD_ALL_ELEMENTS_ASSET_COMPLETED = "unloadAllElementsAssetCompleted";
  static constexpr const char* REFRESH_SUBTITLE = "refreshSubtitle";
  static constexpr const char* DUBBING_COMPLETE = "dubbingComplete";
  static constexpr const char* ALL_DUBBING_COMPLETE = "allDubbingComplete";
  static constexpr const char* LOADING_PROGRESS = "loadingProgress";
  static constexpr const char* REFRESH_IMAGE = "refreshImage";
  static constexpr const char* REFRESH_TEXT_AREA = "refreshTextArea";
  static constexpr const char* GOTO_FRAME = "goToFrame";
  static constexpr const char* QR_CODE_SCANNING = "QRCodeScanning";
  static constexpr const char* MC_WORD_MODE = "magicCardWordMode";
};
