/*
 * Builds the wording of four policy documents in memory, each as a title and a list of pages,
 * where a page is an ordered list of heading and paragraph blocks. Three of the documents are
 * fixed literals; the cancellation policy wraps fixed sentences around lines read from a JSON file
 * each time it is asked for. Page breaks are set by hand through the nesting of the braces, since
 * nothing here measures or splits text. The functions share no state and can be called in any
 * order. A document that cannot be built comes back with its title and no pages, so a caller has
 * to look at the page list to notice it.
 */
#include "tools/art/policy_texts.hpp"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace art {
namespace {

// Makes a heading block. The literal's bytes are decoded as UTF-8, so this source file has to stay
// saved in UTF-8.
TextBlock h(const char* text) { return {true, QString::fromUtf8(text)}; }
// Makes a paragraph block. Bullets have no flag of their own: a bullet is a paragraph whose text
// starts with "• ", and that sign is outside ASCII, so it survives only because the bytes are
// decoded as UTF-8 here.
TextBlock t(const char* text) { return {false, QString::fromUtf8(text)}; }

}  // namespace

// Each numbered section is a page of its own, so the 25 sections give 25 pages, the same count as
// the page images listed for the terms. The numbers are typed into the headings and not derived
// from the position: a new section after 5 means renumbering 6 to 25 by hand, and it also raises
// the page count to 26. Section 13 leaves the charges for late cancellation to the cancellation
// policy and section 19 refers to the privacy policy, so a change to those texts can affect what
// these terms promise.
PolicyDocument termsOfService() {
  // The outer braces hold the pages and each inner pair holds the blocks of one page, in reading
  // order. Section 1 becomes a page of three blocks, a heading and two paragraphs, while section
  // 16 has just two. Joining two inner pairs would still compile, but would put both sections on
  // one page and shift every later page forward by one.
  return {"TERMS & CONDITIONS", {
    {h("1. About these terms"),
     t("These terms govern your use of the Orvik Security mobile application and the booking service it offers (together, the \"Service\"). The Service connects people and businesses who need security coverage (\"Clients\") with independent, licensed security professionals (\"Agents\")."),
     t("By creating an account or using the Service you agree to these terms. If you do not agree, please do not use the Service. Please read them carefully and keep a copy for your records.")},
    {h("2. Who may use the Service"),
     t("You must be at least 18 years old and able to enter into a binding contract to use the Service. Businesses must be represented by a person authorised to act for them."),
     t("Agents must hold every licence, registration and certification that the law of their state requires for the work they accept, and must keep them valid for as long as they offer work through the Service.")},
    {h("3. Your account"),
     t("You agree to give accurate, current and complete information when you register and to keep it up to date. You are responsible for keeping your password secret and for everything that happens under your account."),
     t("Tell us at once if you believe someone has used your account without permission. We may suspend an account while we look into suspected misuse.")},
    {h("4. What we do and do not do"),
     t("We run a marketplace. We provide the technology that lets Clients describe an assignment and lets Agents choose to accept it. We are not a security company and we do not direct or supervise how an Agent carries out an assignment."),
     t("Agents are independent contractors, not our employees, partners or agents. Each Agent decides which offers to accept and is responsible for the way the work is performed.")},
    {h("5. Booking an assignment"),
     t("A Client books by describing the place, date, start time, number of hours, number of Agents, the kind of Agent (guard, executive protection or armed), the attire and any notes. The price shown before you place the order is the price you agree to pay."),
     t("An order is confirmed only when the required number of Agents has accepted it. We will tell you in the app when that happens.")},
    {h("6. Service area"),
     t("The Service is offered only in the areas shown in the app. When you enter an address outside those areas we will tell you and you will not be able to place the order."),
     t("Service areas may change from time to time. An order already confirmed for an address inside an area is not affected by a later change.")},
    {h("7. Prices and payment"),
     t("Prices are quoted per Agent and per hour and depend on the kind of Agent you choose. Applicable taxes and fees are shown before you confirm."),
     t("You authorise us and our payment processor to charge the card on your account for each order you place. We do not store full card numbers on our own systems; they are held by our payment processor.")},
    {h("8. Payments to Agents"),
     t("Agents are paid for completed assignments at the rate shown with each offer. Payments are made through our payment processor to the account the Agent has registered, normally within seven business days after the assignment ends."),
     t("Agents are responsible for their own taxes, insurance contributions and business expenses unless the law requires otherwise.")},
    {h("9. Agent screening"),
     t("Before an Agent can accept offers we review the documents the Agent uploads, such as a guard card, identification, CPR certification, firearm licence or law enforcement credentials, and we may run a background check with the Agent's consent."),
     t("Screening reduces risk but cannot remove it. We do not guarantee the conduct of any Agent or Client.")},
    {h("10. Armed assignments"),
     t("Armed assignments may be accepted only by Agents who hold a current firearm licence and every permit required for the place of the assignment. Agents must carry their credentials throughout the assignment."),
     t("Clients must tell us in the order notes about any restriction on firearms at the place of the assignment.")},
    {h("11. Client responsibilities"),
     t("Clients must give accurate information about the assignment, provide safe access to the place, tell Agents about known hazards and treat Agents with respect."),
     t("Clients must not ask an Agent to do anything unlawful, unsafe or outside the scope of the booked assignment, including acting as a law enforcement officer.")},
    {h("12. Agent responsibilities"),
     t("Agents must arrive on time in the requested attire, act professionally, follow the law and the reasonable instructions of the Client, and stay for the booked hours unless it becomes unsafe to do so."),
     t("Agents must use the app to confirm their arrival and completion where the app asks for it, and must report any incident to us promptly.")},
    {h("13. Cancellations"),
     t("Clients may cancel an order in the app. Charges for late cancellations are set out in our cancellation policy, which forms part of these terms."),
     t("Agents who withdraw from an accepted assignment must do so in the app as early as possible. Repeated late withdrawals may lead to the suspension of the Agent's account.")},
    {h("14. Ratings"),
     t("After an assignment, Clients may rate the Agents who worked it. Ratings must be honest and based on the assignment itself. We may remove ratings that are abusive, unlawful or plainly unrelated to the assignment."),
     t("Ratings help us keep the quality of the Service high and may affect which offers an Agent receives.")},
    {h("15. Promotions"),
     t("We may offer promotions, such as discounts for Clients or bonuses for Agents. Each promotion has its own conditions, shown in the app, and may be withdrawn at any time before it is used."),
     t("Promotions have no cash value and cannot be transferred unless their conditions say so.")},
    {h("16. Communications"),
     t("By using the Service you agree that we may contact you by push notification, e-mail or text message about your account, your orders and your assignments. You may turn off promotional messages in your device settings at any time.")},
    {h("17. Acceptable use"),
     t("You must not misuse the Service. In particular you must not: break the law; harass, threaten or discriminate against anyone; give false information; arrange assignments off the platform to avoid fees; copy, reverse engineer or interfere with the app; or try to reach data that is not yours."),
     t("We may remove content and suspend or close accounts that break this section.")},
    {h("18. Intellectual property"),
     t("The app, its design, its artwork and its software belong to us or our licensors and are protected by law. We grant you a personal, revocable, non-transferable licence to use the app for its intended purpose while you have an account.")},
    {h("19. Privacy"),
     t("We collect and use personal information as explained in our privacy policy, which forms part of these terms. That includes the location of assignments, the documents Agents upload and the ratings Clients give.")},
    {h("20. Disclaimers"),
     t("The Service is provided \"as is\" and \"as available\". To the extent the law allows, we make no promise that the Service will be uninterrupted, error-free or always available in your area, or that an order will be accepted by an Agent."),
     t("Nothing in these terms limits rights that you have under consumer protection law and that cannot be excluded.")},
    {h("21. Limitation of liability"),
     t("To the extent the law allows, we are not liable for indirect, incidental or consequential losses, or for the acts or omissions of Clients or Agents. Our total liability to you for any claim about the Service is limited to the fees you paid us in the three months before the claim arose."),
     t("These limits do not apply to liability that cannot be limited by law, such as liability for fraud.")},
    {h("22. Indemnity"),
     t("You agree to compensate us for reasonable losses and costs, including legal fees, that arise from your breach of these terms or your misuse of the Service, except to the extent that the loss was caused by us.")},
    {h("23. Suspension and closing your account"),
     t("You may close your account at any time from the app or by contacting support. We may suspend or close an account that breaks these terms, that puts others at risk, or that has been inactive for a long time. Orders and payments due before closing remain due.")},
    {h("24. Disputes"),
     t("If you have a complaint, please contact support first; most problems can be solved quickly that way. If we cannot resolve a dispute informally within 30 days, either of us may take it to the courts of the state where the assignment took place, unless the law gives you another choice.")},
    {h("25. Changes and contact"),
     t("We may update these terms to reflect changes in the Service or the law. We will tell you in the app before important changes take effect; if you keep using the Service afterwards, the updated terms apply."),
     t("Questions about these terms can be sent to us through the Support screen of the app.")},
  }};
}

// Unlike the terms, a page here carries several headings, so a heading does not mark the start of
// a page; only the braces do. The four pages hold 2, 2, 2 and 3 headings. A new topic can
// therefore join an existing page without changing the page count, at the price of a longer page.
PolicyDocument privacyNotice() {
  // The first page shows the pattern: a heading and a paragraph, then a second heading followed by
  // four bullet paragraphs, seven blocks in all. Each bullet is a separate block, because the "• "
  // mark counts only at the start of a block's text.
  return {"PRIVACY POLICY", {
    {h("What this policy covers"),
     t("This policy explains what personal information Orvik Security collects when you use our app and booking service, why we collect it, who we share it with and the choices you have."),
     h("Information you give us"),
     t("• Account details: name, e-mail address, mobile number and password."),
     t("• For Agents: home address, answers to the profile questions, photos of licences and certificates, a profile picture and the details needed for payments."),
     t("• For Clients: assignment addresses, dates, notes and payment card details, which go directly to our payment processor."),
     t("• Messages you send to support and ratings you give.")},
    {h("Information we collect automatically"),
     t("• The location you enter for an assignment, and the location of an Agent's home address, to match offers with nearby Agents."),
     t("• A device identifier for push notifications."),
     t("• Basic technical data, such as app version and error reports, to keep the app working."),
     h("How we use it"),
     t("We use your information to run the Service: to create your account, to check Agents' credentials, to send offers and confirmations, to process payments, to handle support requests, to keep the platform safe and to meet our legal obligations."),
     t("We do not sell your personal information.")},
    {h("Who we share it with"),
     t("• Between Clients and Agents: only what an assignment needs, such as the Client's name, the address and the notes, and the Agent's name, photo and rating."),
     t("• Service providers who host our systems, process payments, send notifications or run background checks for us, under contracts that protect your data."),
     t("• Authorities, when the law requires it or when it is needed to protect someone's safety."),
     h("How long we keep it"),
     t("We keep account information while your account is open. We keep records of orders and payments for as long as tax and accounting law requires, and then delete them.")},
    {h("Your choices and rights"),
     t("You can see and correct most of your information in the app. You can ask us for a copy of your information, or ask us to delete it, through the Support screen. Depending on where you live you may have further rights under local law."),
     h("Security"),
     t("We protect your information with encryption in transit, access controls and careful choice of providers. No system is perfectly secure, so please keep your password private."),
     h("Changes and contact"),
     t("We will tell you in the app about important changes to this policy. Questions can be sent through the Support screen.")},
  }};
}

// The cancellation rule's lines as the backend keeps them (the file it
// serves the rule from), so that the page says what the alert and the
// mails say; no page when the file cannot be read.
PolicyDocument cancellationPolicy() {
  // The path is decoded as UTF-8 before it reaches QFile. The file is opened anew on each call, so
  // an edit to the rule shows up the next time the document is built, and it is closed when this
  // object goes out of scope.
  QFile file(QString::fromUtf8(CANCELLATION_POLICY_JSON));
  // An empty page list means no pages at all, which differs from one page without blocks. The
  // title is still set, so it cannot serve as a sign of success.
  if (!file.open(QIODevice::ReadOnly)) return {"CANCELLATION POLICY", {}};
  // Expects an object at the root with an array under "lines", such as {"lines": ["A", "B"]}. No
  // step of the chain needs its own check: malformed JSON gives a null document, whose object is
  // empty, a missing key gives an undefined value, and a value that is not an array turns into an
  // empty array. All of these end as an empty list.
  const QJsonArray lines = QJsonDocument::fromJson(file.readAll()).object().value("lines").toArray();
  // One test covers unreadable JSON, a missing or mistyped "lines" and a list that is really
  // empty. Without it the page would show its fixed sentences with no rule between them.
  if (lines.isEmpty()) return {"CANCELLATION POLICY", {}};
  // The page opens with two fixed blocks that do not come from the file; the rule's lines follow
  // them.
  PageText page{h("Cancelling an order"), t("You can cancel a pending order from the event's details in the app.")};
  // Adds one bullet per entry in the file's order. The bullet sign is put on here, so the entries
  // must not bring their own. They should be JSON strings, because toString() gives an empty
  // string for other types, and a bare number would leave a bullet with nothing after it.
  for (const QJsonValue& line : lines) page.push_back({false, QStringLiteral("\u2022 ") + line.toString()});
  // Added after the loop so that it closes the page. The refund period is fixed here and does not
  // follow the file. With the entries "A" and "B" the page ends up with five blocks: two opening
  // ones, two bullets and this one.
  page.push_back(t("Refunds go back to the card used for the order within 5 to 10 business days."));
  // The braces around the page make a list with a single page; however many lines the file holds,
  // they all stay on it.
  return {"CANCELLATION POLICY", {page}};
}

// The whole notice is a single page with three headings and does not depend on any file, so it
// always has its page.
PolicyDocument insuranceNotice() {
  // The double braces matter: the outer pair is the list of pages and the inner pair its only
  // page, nine blocks long. The 48 hours for reporting an incident and the three business days for
  // a certificate are plain wording, so a change to either is made in the text itself.
  return {"INSURANCE", {
    {h("Insurance coverage"),
     t("Every Agent who works through our platform must hold the licences required in their state and must carry general liability insurance for the work they accept. We check proof of cover when an Agent joins and each time it is renewed."),
     t("In addition, we maintain a platform liability policy that applies to assignments booked and paid through the app, subject to its terms, limits and exclusions."),
     h("What this means for Clients"),
     t("• Book and pay only through the app, so that your assignment is covered."),
     t("• Describe the assignment and any known risks accurately in the order notes."),
     t("• Report any incident to us through the Support screen within 48 hours."),
     h("Certificates"),
     t("If your venue needs a certificate of insurance naming it as an additional insured, contact support at least three business days before the event and we will arrange it where the policy allows.")},
  }};
}

}  // namespace art
