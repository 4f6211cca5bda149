'use strict';
// Fields of a ClientEvent that only the service reads, never shown to its
// Client or a guard: the order's key and the card hold's bookkeeping
// (cloud/lib/authorisation.js, charging.js).
module.exports = [
  'orderKey', 'paymentState', 'paymentIntent', 'authorisedAmount', 'chargedAmount', 'refundedAmount', 'refunds',
  'chargeDue', 'settleFailures', 'cancellationFee', 'paymentError', 'declinedAt', 'declinedCard',
  'chargedAt', 'chargedLast4', 'reauthorised', 'earningsRecorded',
];
