#pragma once

#include "core/app.hpp"
#include "platform/engine/runtime.hpp"

namespace web_app {

// A test seam of the web device, in development builds only and never in
// production mode: the journeys' runner (journeys/run.js) asks the running
// app about its screen through the page, `guardappJourney(commandJson)`,
// which answers a JSON text at once. The runner itself delivers the touches
// and keys (the browser's own input, as a person's) and reads the page's
// fields and alerts; here are the questions only the app can answer, those
// of every device (apps/common/journey_view.hpp):
//
//   shows    {scene?, text?, contains?, image?, id?}  {up, shows}: the scene
//                                        is up; the text (picture, id) drawn
//   watch    {text | id | at, near?}     begins watching a tap's target
//   poll     {}                          {ready}: the target can be touched
//   middle   {dx?, dy?}                  {at}: where to touch it, page pixels
//   point    {at}                        {at}: a content point on the page
//   settled  {}                          {settled}: no fade or slide running
//   session  {key}                       {value}, secret fields left out
//   dump     {}                          {dump}: the diagnostics of the moment
void startJourneyAgent(core::App& app, engine::Runtime& runtime, bool productionMode);

}  // namespace web_app
