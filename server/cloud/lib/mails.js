'use strict';
// The e-mails the cloud code sends, and their wording.
const runtime = require('../../lib/runtime');
const { CONTROLS } = require('./params');
const { policy } = require('./cancellationRule');
const { arrivalCode } = require('./attendance');

const APP = 'Orvik Security';

function lines(rows) {
  return rows.filter(([, value]) => value !== '' && value !== undefined && value !== null)
    .map(([label, value]) => `${label}: ${value}`).join('\n');
}

// A subject is one line of plain text whatever the stored names hold (a
// record written before control characters were refused included).
const SUBJECT_CONTROLS = new RegExp(`(?:${CONTROLS.source})+`, 'g');

function send(message) {
  return runtime.mailer.send({ ...message, subject: String(message.subject).replace(SUBJECT_CONTROLS, ' ') });
}

function clientWelcome(to, firstName) {
  return send({
    kind: 'clientwelcome',
    to,
    subject: `Welcome to ${APP}`,
    text: `Hello${firstName ? ' ' + firstName : ''},\n\n`
      + `Thank you for joining ${APP}. You can now book licensed security agents for your events:\n`
      + 'choose the date, the hours, the address and how many agents you need, and we find them for you.\n\n'
      + `The ${APP} team\n`,
  });
}

function guardWelcome(to, firstName) {
  return send({
    kind: 'guardwelcome',
    to,
    subject: `Welcome to ${APP}`,
    text: `Hello${firstName ? ' ' + firstName : ''},\n\n`
      + `Thank you for signing up as a security agent with ${APP}.\n`
      + 'Answer the questionnaire and upload photos of your credentials; once we have checked them\n'
      + 'you will be approved and notified of jobs near you.\n\n'
      + `The ${APP} team\n`,
  });
}

const KIND_NAMES = { 1: 'GUARD', 2: 'EXECUTIVE', 3: 'ARMED' };
const ATTIRE_NAMES = { 1: 'Suit', 2: 'Shirt', 3: 'Polo', 4: 'Provided' };

// The event's start at its place, as "Saturday, June 7, 2025, 6:00 PM".
function whenOf(event) {
  const date = event.get('eventDate');
  if (!date) return '';
  return new Intl.DateTimeFormat('en-US', {
    timeZone: event.get('timeZoneName') || 'UTC', weekday: 'long', year: 'numeric', month: 'long',
    day: 'numeric', hour: 'numeric', minute: '2-digit', timeZoneName: 'short',
  }).format(date);
}

function addressOf(event) {
  const street = [event.get('streetDetail'), event.get('street')].filter(Boolean).join(' ');
  const city = [event.get('city'), [event.get('region'), event.get('postalCode')].filter(Boolean).join(' ')]
    .filter(Boolean).join(', ');
  return [street, city].filter(Boolean).join(', ');
}

// The order confirmation, from the stored event only.
function order(to, event) {
  const agents = event.get('numGuards');
  const hours = event.get('eventLength');
  const rate = event.get('baseCost');
  return send({
    kind: 'order',
    to,
    subject: `Your ${APP} order ${event.id}`,
    text: 'Thank you for your order. Here are its details:\n\n' + lines([
      ['Confirmation', event.id],
      ['Date', whenOf(event)],
      ['Address', addressOf(event)],
      ['Agents', agents],
      ['Kind of agent', KIND_NAMES[event.get('guardType')]],
      ['Armed', event.get('guardType') === 3 ? 'YES' : 'NO'],
      ['Hours', hours],
      ['Rate per agent and hour', rate],
      ['Total', agents * hours * rate],
      ['CPR required', event.get('CPR')],
      ['Languages', (event.get('language') || []).join(', ')],
      ['Attire', ATTIRE_NAMES[event.get('attire')]],
      ['Comments', event.get('clientNotes')],
    ]) + arrivalCodeBlock(event.id) + `\n\n${event.get('paymentState') === 'awaiting' ? 'The amount will be held on your card 6 days before the event'
      : 'The amount is held on your card now'} and charged after the event for the agents who worked it.\n\n`
      + `Cancellation: ${policy.summary}\n\nThe ${APP} team\n`,
  });
}

// The order's arrival code: what an agent types when its position cannot
// check it in at the event.
function arrivalCodeBlock(eventId) {
  return `\n\nArrival code: ${arrivalCode(eventId)}\n`
    + 'Your agents type it in their app when their position cannot check them in. It is also shown with your event.';
}

// The time of a record's step at the event's place, as "5:58 PM".
function stepTime(event, date) {
  if (!date) return '';
  return new Intl.DateTimeFormat('en-US', {
    timeZone: event.get('timeZoneName') || 'UTC', hour: 'numeric', minute: '2-digit',
  }).format(date);
}

// After an event: each agent's check-in and check-out (rows of { name,
// checkedInAt, checkInMethod, checkedOutAt, checkOutBy, state, releaseReason }).
function attendanceSummary(to, event, rows) {
  const agentLines = rows.map((row) => {
    if (row.state === 'Released') return `${row.name}: ${row.releaseReason === 'noShow' ? 'replaced, did not check in' : 'released'}`;
    if (!row.checkedInAt) return `${row.name}: did not check in`;
    const checkIn = `checked in ${stepTime(event, row.checkedInAt)}${row.checkInMethod === 'code' ? ' (by code)' : ''}`;
    const checkOut = row.checkedOutAt
      ? `, checked out ${stepTime(event, row.checkedOutAt)}${row.checkOutBy === 'automatic' ? ' (automatically)' : ''}`
      : '';
    return `${row.name}: ${checkIn}${checkOut}`;
  });
  return send({
    kind: 'attendancesummary',
    to,
    subject: `Your ${APP} event: your agents' hours`,
    text: 'Your event is over. Here is when each of your agents arrived and left:\n\n' + lines([
      ['Confirmation', event.id],
      ['Date', whenOf(event)],
      ['Address', addressOf(event)],
    ]) + '\n\n' + (agentLines.length ? agentLines.join('\n') : 'No agent held a place at this event.')
      + `\n\nYou can rate your agents in the app.\n\nThe ${APP} team\n`,
  });
}

function money(cents) {
  return `$${(cents / 100).toFixed(2)}`;
}

function cancellation(to, event) {
  const fee = event.get('cancellationFee') || 0;
  return send({
    kind: 'cancellation',
    to,
    subject: `Your ${APP} event has been cancelled`,
    text: 'Your event has been cancelled as you asked.\n\n' + lines([
      ['Confirmation', event.id],
      ['Date', whenOf(event)],
      ['Address', addressOf(event)],
      ['Agents', event.get('numGuards')],
      ['Cancellation fee', fee > 0 ? money(fee) : 'none'],
    ]) + `\n\nCancellation: ${policy.summary}\n\nThe ${APP} team\n`,
  });
}

// The card on file refused the amount of an event 6 days before it.
function cardDeclined(to, event, reason) {
  return send({
    kind: 'carddeclined',
    to,
    subject: `Your card was declined for your ${APP} event`,
    text: `Your card was declined for this event: ${reason}\n\n` + lines([
      ['Confirmation', event.id],
      ['Date', whenOf(event)],
      ['Address', addressOf(event)],
    ]) + '\n\nPlease add a working card under PAYMENT in the app within 24 hours, '
      + `or the event will be cancelled.\n\nThe ${APP} team\n`,
  });
}

function unpaidCancellation(to, event) {
  return send({
    kind: 'unpaidcancel',
    to,
    subject: `Your ${APP} event has been cancelled`,
    text: 'Your event has been cancelled because your card was declined and no working card was added within 24 hours.\n\n'
      + lines([
        ['Confirmation', event.id],
        ['Date', whenOf(event)],
        ['Address', addressOf(event)],
      ]) + `\n\nNothing was charged.\n\nThe ${APP} team\n`,
  });
}

// A receipt of what was charged to, or refunded on, the Client's card.
function receipt(to, event, { kind, amountCents, reason }) {
  const refund = kind === 'refund';
  return send({
    kind: 'receipt',
    to,
    subject: `Your ${APP} receipt: ${refund ? 'refund' : 'charge'} of ${money(amountCents)}`,
    text: (refund ? 'We have refunded this amount to your card:\n\n' : 'We have charged your card for this event:\n\n') + lines([
      ['Confirmation', event.id],
      ['Date', whenOf(event)],
      ['Address', addressOf(event)],
      [refund ? 'Refunded' : 'Charged', money(amountCents)],
      ['For', refund ? reason : (event.get('status') === 'Cancelled' ? 'the cancellation fee' : 'the hours of the agents who worked it')],
    ]) + `\n\nThe ${APP} team\n`,
  });
}

// To the operator: an event's card could not be settled (tried again by itself).
function chargeFailed(to, event, amountCents, reason) {
  return send({
    kind: 'chargefailed',
    to,
    subject: `Charging event ${event.id} failed`,
    text: 'Settling the card hold of an event failed; it is tried again on every round.\n\n' + lines([
      ['Event', event.id],
      ['Amount due', money(amountCents)],
      ['Why', reason],
    ]) + '\n',
  });
}

// The job confirmation, from the stored event of the accepted offer only.
function acceptance(to, event) {
  return send({
    kind: 'acceptance',
    to,
    subject: `You have accepted a job with ${APP}`,
    text: 'You are scheduled for this job:\n\n' + lines([
      ['Confirmation', event.id],
      ['Date', whenOf(event)],
      ['Address', addressOf(event)],
      ['Hours', event.get('eventLength')],
      ['Kind of agent', KIND_NAMES[event.get('guardType')]],
      ['Attire', ATTIRE_NAMES[event.get('attire')]],
      ['Notes', event.get('clientNotes')],
    ]) + `\n\nPlease arrive 15 minutes early.\n\nThe ${APP} team\n`,
  });
}

function support(to, { from, name, message }) {
  return send({
    kind: 'support',
    to,
    replyTo: from,
    subject: `Support request from ${name || from}`,
    text: lines([['From', `${name} <${from}>`]]) + `\n\n${message || '(no message)'}\n`,
  });
}

module.exports = {
  clientWelcome, guardWelcome, order, cancellation, cardDeclined, unpaidCancellation, chargeFailed, receipt, acceptance,
  support, attendanceSummary,
};
