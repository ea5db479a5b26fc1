#pragma once
// The home hub's command: the selected grade for the whole game, and the
// login check the hub runs each time it is built. The check loads the
// child's record when a token is still good (refreshing the access token
// first when only the refresh token is), and otherwise opens the login
// screen. A record with an empty user name is asked for once more; a
// second one sends the child to the user-information screen.

#include "world/map/MapProxy.h"

class MapCmd : public MapProxy {
 public:
  MapCmd() : MapProxy(false) {}
  static MapCmd& inst();                               // made on first use

  int loginCount = 0;                                  // empty records since the last login check

  int GetGradeID();                                    // the selected grade id (10 when none is stored)
  void SetSelectGradeID(int id);                       // stores it; redraws nothing
  void StartLearn(int id);                             // stores it; starts learning when the hub is open
  void CheckToken();                                   // the login check
  void Start();                                        // the check's continuation once the record is loaded
  void execute() { refresh(); }                        // the hub redraws in the next frame
  void UserInfoRefused(int code);                      // the record came with a code other than 200: alert, then retry
};
