'use strict';
// Checks a card processor makes before it keeps a card.

class CardError extends Error {
  // declined: the card was refused (not the request).
  constructor(code, message, declined = false) {
    super(message);
    this.name = 'CardError';
    this.code = code;
    this.declined = declined;
  }
}

function luhnValid(digits) {
  let sum = 0;
  for (let i = 0; i < digits.length; i++) {
    let d = digits.charCodeAt(digits.length - 1 - i) - 48;
    if (i % 2 === 1) {
      d *= 2;
      if (d > 9) d -= 9;
    }
    sum += d;
  }
  return sum % 10 === 0;
}

function brandOf(digits) {
  if (/^4/.test(digits)) return 'Visa';
  if (/^(5[1-5]|2(2[2-9]|[3-6]\d|7[01]|720))/.test(digits)) return 'MasterCard';
  if (/^3[47]/.test(digits)) return 'American Express';
  if (/^(6011|65|64[4-9])/.test(digits)) return 'Discover';
  return 'Unknown';
}

// Returns the card's digits, brand and expiry, or throws a CardError.
function checkCard({ number, expMonth, expYear, cvc }, now = new Date()) {
  const digits = String(number ?? '').replace(/[\s-]/g, '');
  if (!/^\d{12,19}$/.test(digits) || !luhnValid(digits)) {
    throw new CardError('incorrect_number', 'Your card number is incorrect.');
  }
  const month = Number(expMonth);
  const year = Number(expYear);
  if (!Number.isInteger(month) || month < 1 || month > 12) {
    throw new CardError('invalid_expiry_month', "Your card's expiration month is invalid.");
  }
  if (!Number.isInteger(year) || year < 2000 || year > now.getUTCFullYear() + 50) {
    throw new CardError('invalid_expiry_year', "Your card's expiration year is invalid.");
  }
  if (year < now.getUTCFullYear() || (year === now.getUTCFullYear() && month < now.getUTCMonth() + 1)) {
    throw new CardError('expired_card', 'Your card has expired.');
  }
  const brand = brandOf(digits);
  const code = String(cvc ?? '').trim();
  const cvcLength = brand === 'American Express' ? 4 : 3;
  if (!new RegExp(`^\\d{${cvcLength}}$`).test(code)) {
    throw new CardError('invalid_cvc', "Your card's security code is invalid.");
  }
  return { digits, brand, month, year };
}

module.exports = { CardError, checkCard, luhnValid, brandOf };
