'use strict';
// The seeded questionnaire as the app lays it out on its 320 x 568 page: the
// question's text starts 180 below the top, choice k of a question stands at
// answers[1] / 2 + 30 * (k + 2) with its 28-high switch, and the page arrows'
// tops are 49 above the bottom edge.
const { describe, it } = require('node:test');
const assert = require('node:assert/strict');
const { QUESTIONS, LANGUAGES } = require('../seed/questions');

const TEXT_TOP = 180;
const LINE = 20;        // one line of the question's text
const ROW = 30;
const SWITCH = 28;
const ARROWS_TOP = 568 - 30 - 38 / 2;

describe('the seeded questions', () => {
  for (const q of QUESTIONS) {
    it(`places the choices of "${q.questionText}" under its text and above the arrows`, () => {
      const [across, down, ...choices] = q.answers;
      assert.equal(typeof across, 'number');
      assert.equal(typeof down, 'number');
      assert.ok(choices.length > 0);
      const first = down / 2 + ROW * 3;
      const lastBottom = down / 2 + ROW * (choices.length + 2) + SWITCH;
      assert.ok(first >= TEXT_TOP + LINE, `the first choice at ${first} covers the question's text`);
      assert.ok(lastBottom <= ARROWS_TOP, `the last choice ends at ${lastBottom}, under the arrows`);
    });
  }

  it('offers the languages of new events in the twelfth record', () => {
    assert.equal(QUESTIONS.length, 12);
    assert.equal(QUESTIONS[11].store, 'Language');
    assert.deepEqual(QUESTIONS[11].answers.slice(2), LANGUAGES);
  });
});
