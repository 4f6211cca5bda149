/*
 * Fades the fields and closes the curtain together, then changes the screen; a refused change
 * brings the fields back. Null fields are skipped.
 */
#include "screens/entry/leave_scene.hpp"

namespace screens {
namespace {

constexpr port::Millis kFade = 400;

}  // namespace

void leaveScene(core::App& app, engine::Scene& scene, const std::vector<FieldPtr>& fields, const std::string& name,
                std::function<void()> refused) {
  for (const FieldPtr& field : fields) {
    if (field) app.runtime().transitions().to(field, {{engine::Prop::Alpha, 0}}, {.time = kFade});
  }
  // The fields and the name are captured by value, because the caller's arguments may be gone when
  // the curtain has closed.
  app.qx().FadeOutLocal(kFade, scene.viewLifetime().guard([&app, name, fields, refused = std::move(refused)] {
    if (app.gotoScene(name)) return;
    for (const FieldPtr& field : fields) {
      if (field) app.runtime().transitions().to(field, {{engine::Prop::Alpha, 1}}, {.time = kFade});
    }
    if (refused) refused();
  }));
}

}  // namespace screens
