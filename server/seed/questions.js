'use strict';
// The guard questionnaire, in questionNum order. `answers`: entry 1 shifts
// the choice column across (units), entry 2 places it down the page (half
// units: a choice k stands at entry2 / 2 + 30 * (k + 2) below the screen's
// top, and the question's text starts at 180, so entry 2 leaves room for
// the text above the first choice), entries 3 and on are the choice texts.
// The twelfth record holds the languages offered for new events; the page
// fits nine of them above the page arrows.
const LANGUAGES = ['English', 'Spanish', 'Mandarin', 'Korean', 'Tagalog', 'Armenian', 'Farsi', 'Vietnamese',
  'Russian'];

// The column's place below a question of one or two lines.
const ONE_LINE = 250;
const TWO_LINES = 290;

const QUESTIONS = [
  { questionText: 'Do you hold a current state Guard Card?', answerType: 'Choice', store: 'haveGuardCard', answers: [0, TWO_LINES, 'Yes', 'No'] },
  { questionText: 'Do you have law enforcement or military experience?', answerType: 'Choice', store: 'LawEnforcement', answers: [0, TWO_LINES, 'Yes', 'No'] },
  { questionText: "Do you have a valid driver's license?", answerType: 'DLNumber', store: 'haveDL', answers: [0, ONE_LINE, 'Yes', 'No'] },
  { questionText: 'Are you CPR certified?', answerType: 'Choice', store: 'CPR', answers: [0, ONE_LINE, 'Yes', 'No'] },
  { questionText: 'Do you hold a firearm permit (exposed or concealed carry)?', answerType: 'Choice', store: 'FireArm', answers: [0, TWO_LINES, 'Yes', 'No'] },
  { questionText: 'Do you own a dark business suit?', answerType: 'Choice', store: 'Suit', answers: [0, ONE_LINE, 'Yes', 'No'] },
  { questionText: 'Gender', answerType: 'Choice', store: 'Gender', answers: [0, ONE_LINE, 'Male', 'Female'] },
  { questionText: 'Do you take any medication that could affect your work?', answerType: 'Meds', store: 'Meds', answers: [0, TWO_LINES, 'Yes', 'No'] },
  { questionText: 'Have you ever been convicted of a felony?', answerType: 'Choice', store: 'Felony', answers: [0, TWO_LINES, 'Yes', 'No'] },
  { questionText: 'How many years of security experience do you have?', answerType: 'Choice', store: 'Experience', answers: [0, TWO_LINES, 'Less than 1', '1 to 5', 'More than 5'] },
  { questionText: 'Are you available for night and weekend shifts?', answerType: 'Choice', store: 'Nights', answers: [0, TWO_LINES, 'Yes', 'No'] },
  { questionText: 'Which languages do you speak fluently?', answerType: 'Choice2', store: 'Language', answers: [0, TWO_LINES, ...LANGUAGES] },
].map((q, i) => ({ questionNum: i + 1, ...q }));

// _User fields that hold text answers (the languages are a list instead).
const TEXT_ANSWER_STORES = QUESTIONS.filter((q) => q.store !== 'Language').map((q) => q.store);

module.exports = { QUESTIONS, LANGUAGES, TEXT_ANSWER_STORES };
