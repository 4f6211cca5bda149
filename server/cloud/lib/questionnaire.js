'use strict';
// What the questionnaire records say, kept for a short while.
const CACHE_MS = 30 * 1000;
let cached = null;

async function questions() {
  if (cached && Date.now() - cached.at < CACHE_MS) return cached.list;
  const list = await new Parse.Query('questions').ascending('questionNum').limit(1000).find({ useMasterKey: true });
  cached = { at: Date.now(), list };
  return list;
}

// The languages a new event may ask for: the choices of the twelfth record.
async function offeredLanguages() {
  const twelfth = (await questions())[11];
  const answers = twelfth ? twelfth.get('answers') || [] : [];
  return answers.slice(2).map(String);
}

module.exports = { questions, offeredLanguages };
