'use strict';
// The guard questionnaire, in questionNum order. `answers`: entry 1 is the
// horizontal placement of the choices (1: side by side, 0: one under the
// other), entry 2 the vertical placement (rows the choices take), entries 3
// and on the choice texts. The twelfth record holds the languages offered
// for new events.
const LANGUAGES = ['English', 'Spanish', 'Mandarin', 'Cantonese', 'Korean', 'Tagalog',
  'Vietnamese', 'Armenian', 'Farsi', 'Russian', 'Japanese', 'French'];

const QUESTIONS = [
  { questionText: 'Do you hold a current state Guard Card?', answerType: 'Choice', store: 'haveGuardCard', answers: [1, 1, 'Yes', 'No'] },
  { questionText: 'Do you have law enforcement or military experience?', answerType: 'Choice', store: 'LawEnforcement', answers: [1, 1, 'Yes', 'No'] },
  { questionText: "Do you have a valid driver's license? Enter its number.", answerType: 'DLNumber', store: 'haveDL', answers: [1, 1, 'Yes', 'No'] },
  { questionText: 'Are you CPR certified?', answerType: 'Choice', store: 'CPR', answers: [1, 1, 'Yes', 'No'] },
  { questionText: 'Do you hold a firearm permit (exposed or concealed carry)?', answerType: 'Choice', store: 'FireArm', answers: [1, 1, 'Yes', 'No'] },
  { questionText: 'Do you own a dark business suit?', answerType: 'Choice', store: 'Suit', answers: [1, 1, 'Yes', 'No'] },
  { questionText: 'Gender', answerType: 'Choice', store: 'Gender', answers: [1, 1, 'Male', 'Female'] },
  { questionText: 'Do you take any medication that could affect your work? Tell us about it.', answerType: 'Meds', store: 'Meds', answers: [1, 1, 'Yes', 'No'] },
  { questionText: 'Have you ever been convicted of a felony?', answerType: 'Choice', store: 'Felony', answers: [1, 1, 'Yes', 'No'] },
  { questionText: 'How many years of security experience do you have?', answerType: 'Choice', store: 'Experience', answers: [0, 3, 'Less than 1', '1 to 5', 'More than 5'] },
  { questionText: 'Are you available for night and weekend shifts?', answerType: 'Choice', store: 'Nights', answers: [1, 1, 'Yes', 'No'] },
  { questionText: 'Which languages do you speak fluently?', answerType: 'Choice2', store: 'Language', answers: [0, LANGUAGES.length, ...LANGUAGES] },
].map((q, i) => ({ questionNum: i + 1, ...q }));

// _User fields that hold text answers (the languages are a list instead).
const TEXT_ANSWER_STORES = QUESTIONS.filter((q) => q.store !== 'Language').map((q) => q.store);

module.exports = { QUESTIONS, LANGUAGES, TEXT_ANSWER_STORES };
