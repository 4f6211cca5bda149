#pragma once

#include <string>

// What the booking overlays call on the screen under them when they close
// with a choice made.
namespace screens {

// Takes the date and time chosen in the date picker.
class DateParent {
 public:
  virtual ~DateParent() = default;
  // `dateText` as "Tue Jan 5  6:30 PM", `hoursText` the duration as "4".
  virtual void showdate(const std::string& dateText, const std::string& hoursText) = 0;
};

// Takes the address confirmed in the address search (in `address` of setup_Event).
class AddressParent {
 public:
  virtual ~AddressParent() = default;
  virtual void gotAddress() = 0;
};

// Hears that the add-card overlay has closed (after a card was stored or
// after Cancel); the card on file is in myData.
class CardParent {
 public:
  virtual ~CardParent() = default;
  virtual void gotcard() = 0;
};

}  // namespace screens
