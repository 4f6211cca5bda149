#include "screens/guard/job_card.hpp"

#include "core/constants.hpp"
#include "core/job_dates.hpp"
#include "core/job_list.hpp"
#include "core/record_fields.hpp"

namespace screens {
namespace {

constexpr const char* kBoxes[] = {"event_guard_box@2x", "event_executive_box@2x", "event_armed_box@2x"};
constexpr const char* kAssignmentIcons[] = {"access_icon@2x", "event_icon@2x", "property_icon@2x",
                                            "private_icon@2x"};

int numberOf(const core::Record& job, const char* field, int fallback) {
  const auto found = job.find(field);
  return found != job.end() && found->is_number() ? static_cast<int>(found->get<double>()) : fallback;
}

engine::TextPtr addLine(core::App& app, engine::Group& group, const std::string& text, double size, double x,
                        double y, double anchorX, const std::string& id = {}) {
  engine::TextStyle style;
  style.font = "Roboto-Thin";
  style.fontSize = size;
  auto line = app.display().newText(text, style, &group);
  line->setAnchor(anchorX, 0.5);
  line->setPosition(x, y);
  if (!id.empty()) line->setId(id);
  return line;
}

}  // namespace

std::string jobCountdownLine(const core::Record& job, JobCardKind kind) {
  if (kind == JobCardKind::Accepted && core::textOf(job, "status") == core::JOB_CANCELLED) return "CANCELLED";
  const auto found = job.find("diff");
  const std::int64_t diff = found != job.end() && found->is_number() ? found->get<std::int64_t>() : 0;
  return core::countdownText(diff, numberOf(job, "eventLength", 0));
}

JobCard drawJobCard(core::App& app, engine::ScrollView& list, const core::Record& job, double top,
                    JobCardKind kind) {
  qx::QX& kit = app.qx();
  const double width = kit.dCW;
  JobCard card;
  card.group = app.display().newGroup();
  list.insert(card.group);
  engine::Group& group = *card.group;

  const int guardType = numberOf(job, "guardType", 1);
  card.box = group.insert(
      kit.qxImageRect(6, width / 2, top + kJobCardHeight / 2 - 3, kBoxes[guardType >= 1 && guardType <= 3 ? guardType - 1 : 0]));
  card.box->setId("jobCard");
  const double left = card.box->x() - card.box->width() / 2;
  const double right = card.box->x() + card.box->width() / 2;

  addLine(app, group, std::to_string(numberOf(job, "numGuards", 0)), 30, left + 36, top + 36, 0.5);
  addLine(app, group, "AGENTS", 9, left + 36, top + 62, 0.5);

  if (kind == JobCardKind::Accepted) {
    group.insert(kit.qxImageRect(4, left + 4, top + 2, "hired_icon@2x", 0, 0));
  } else {
    const int jobType = numberOf(job, "jobType", 1);
    group.insert(kit.qxImageRect(2, left + 4, top + 4,
                                 kAssignmentIcons[jobType >= 1 && jobType <= 4 ? jobType - 1 : 0], 0, 0));
  }

  const double textRight = right - 10;
  addLine(app, group, core::textOf(job, "streetDetail") + " " + core::textOf(job, "street"), 12, textRight, top + 14,
          1);
  addLine(app, group,
          core::textOf(job, "city") + ", " + core::textOf(job, "region") + " " + core::textOf(job, "postalCode"), 12,
          textRight, top + 30, 1);
  const std::int64_t start = core::startOf(job);
  const port::DateFields when = kind == JobCardKind::Accepted
                                    ? app.device().calendar().localFields(start)
                                    : core::utcFields(start + numberOf(job, "timeZone", 0));
  addLine(app, group, core::listDateLine(when, numberOf(job, "eventLength", 0)), 12, textRight, top + 48, 1, "dateLine");
  card.countdown = addLine(app, group, jobCountdownLine(job, kind), 14, textRight, top + 68, 1, "countdown");

  card.stamp = group.insert(kit.qxImageRect(2, width / 2, top + 56, "cancelled@2x"));
  card.stamp->setScale(0.6);
  card.stamp->setId("cancelled");
  card.stamp->setVisible(core::textOf(job, "status") == core::JOB_CANCELLED);
  return card;
}

}  // namespace screens
