#pragma once

#include <QString>
#include <vector>

namespace art {

// One block of a policy page: a heading or a paragraph ("• " starts a
// bullet).
struct TextBlock {
  bool heading = false;
  QString text;
};

// A page's blocks, and a policy document as its pages.
using PageText = std::vector<TextBlock>;
struct PolicyDocument {
  QString title;
  std::vector<PageText> pages;
};

// The wording of our policies: 25 pages of terms, 4 of privacy, one page
// each of the cancellation policy and the insurance notice.
PolicyDocument termsOfService();
PolicyDocument privacyNotice();
PolicyDocument cancellationPolicy();
PolicyDocument insuranceNotice();

}  // namespace art
