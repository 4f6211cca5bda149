#include "tools/art/notice_texts.hpp"

#include <algorithm>
#include <initializer_list>

#include "tools/art/style.hpp"

namespace art {
namespace {

// The wait overlay's texts, as the screens pass them.
constexpr std::initializer_list<const char*> kWaitTexts = {
    "Sending Data ...", "Logging In...",   "Creating Account...", "Refreshing Data...",
    "Loading Events",   "Loading Jobs",    "Loading Guards",      "Loading Promos",
    "Updating Jobs",    "Accepting Job",   "Declining Job",       "Cancelling Event",
    "Sending Message",  "Sending Ratings..."};

// The entry screens' own messages, and the usual refusals of the backend
// that they show in the same place.
constexpr std::initializer_list<const char*> kErrorTexts = {
    "Invalid login credentials",
    "Please enter a first name",
    "Please enter a last name",
    "Please enter a valid Email Address",
    "Password needs to be at least 8 characters in length",
    "Enter a mobile number including area code",
    "Invalid username/password.",
    "Account already exists for this username."};

qreal widest(std::initializer_list<const char*> texts, qreal size) {
  qreal width = 0;
  for (const char* text : texts) width = std::max(width, textWidth(QString::fromUtf8(text), Face::appText, size));
  return width;
}

QRectF centredOn(qreal x, qreal width, const QSizeF& box) { return {x - width / 2, 0, width, box.height()}; }

}  // namespace

QRectF waitTextArea(const QSizeF& box) {
  return centredOn(box.width() / 2 - 70, widest(kWaitTexts, 18), box);
}

QRectF errorTextArea(const QSizeF& box) { return centredOn(box.width() / 2, widest(kErrorTexts, 12), box); }

}  // namespace art
