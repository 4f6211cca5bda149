#pragma once

#include <optional>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "platform/engine/group.hpp"
#include "platform/engine/native_node.hpp"
#include "platform/engine/shapes.hpp"
#include "platform/engine/text.hpp"
#include "platform/engine/timers.hpp"
#include "platform/port/native_ui.hpp"

namespace core {

using Record = nlohmann::json;

// The state every screen shares for the whole run. One object, owned by the
// app and handed to every screen; the names are the ones the screens use.
// A record that is "none" is held as JSON null.
struct Session {
  Record myData = Record::object();         // the signed-in user's record as last fetched
  Record login_info = Record::object();     // the saved login settings (null: none saved)
  std::string loginfile = "settings.dat";  // file of the saved login settings
  Record app_config = Record::object();     // backend configuration parameters
  Record app_newconfig = {{"guard", true}, {"exec", true}, {"armed", true}};  // feature switches
  Record guard_questions = Record::array();
  int guard_numquestions = 0;
  Record geo_fences = Record::array();      // service-area rectangles
  Record promo_data = Record::array();      // active promotions
  Record myEventData = Record::array();     // last fetched events or jobs, with trailing entries
  bool refresheventdata = false;            // the next home list reloads from the backend
  Record setup_Event = {{"address", Record::object()}, {"time", Record::object()}};
  int updateMode = 0;                       // 1 while an existing event or job is open
  int updateEvent = 1;                      // index into myEventData of the open entry
  Record jobid;                             // trailing lists of the last jobs fetch
  Record jobstatus;
  bool showjobinfo = false;                 // job details opened for viewing only
  std::string jobToView;                    // a notification's VIEW: the job to open after the next jobs fetch
  std::pair<std::string, std::string> jobToViewGone;  // title and text said when that job is not listed
  std::string agentsEventId;                // the event whose agents a notification opened ("" none)
  std::string emailNoticeShownFor;          // the account told this run that its address needs confirming
  bool profile_edit = false;                // guard profile screens entered to edit
  Record GuardAddress = Record::object();   // the guard's home address while entered
  int loadretry = 0;                        // retry counter of the new-event form
  std::shared_ptr<engine::VideoNode> splashvideo;  // the intro video player
  engine::TimerHandle eTimer;               // the running countdown timer
  double list_offset = 0;                   // 280 while the side menu is open (the drawer: App::sideMenu)
  std::optional<port::AlertId> network_alert;  // the last alert shown through it
  std::optional<std::string> install_objectId;  // this device's push installation
};

}  // namespace core
