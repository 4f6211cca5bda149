'use strict';
// The processor's test card numbers and what each does. A declining number
// is tokenised like any other; the decline comes where the processor gives
// it: when the card is attached to a customer, or when it is charged. Only
// the behaviour's name is kept with the card, never its number.

const BEHAVIOURS = {
  '4000000000000002': { at: 'attach', code: 'card_declined', declineCode: 'generic_decline', message: 'Your card was declined.' },
  '4000000000009995': { at: 'attach', code: 'card_declined', declineCode: 'insufficient_funds', message: 'Your card has insufficient funds.' },
  '4000000000009987': { at: 'attach', code: 'card_declined', declineCode: 'lost_card', message: 'Your card was declined.' },
  '4000000000000069': { at: 'attach', code: 'expired_card', declineCode: 'expired_card', message: 'Your card has expired.' },
  '4000000000000127': { at: 'attach', code: 'incorrect_cvc', declineCode: 'incorrect_cvc', message: "Your card's security code is incorrect.", param: 'cvc' },
  '4000000000000119': { at: 'attach', code: 'processing_error', declineCode: 'processing_error', message: 'An error occurred while processing your card. Try again in a little bit.' },
  '4000000000000341': { at: 'charge', code: 'card_declined', declineCode: 'generic_decline', message: 'Your card was declined.' },
};

// The behaviour's name for a card number ('' for a card that works).
function behaviourOf(digits) {
  return BEHAVIOURS[digits] ? digits.slice(-4) : '';
}

// The decline a card with that behaviour meets at `at` ('attach' or 'charge'), or null.
function declineAt(behaviour, at) {
  if (!behaviour) return null;
  const found = Object.entries(BEHAVIOURS).find(([digits]) => digits.slice(-4) === behaviour);
  return found && found[1].at === at ? found[1] : null;
}

module.exports = { BEHAVIOURS, behaviourOf, declineAt };
