'use strict';
// The e-mails the cloud code sends, and their wording.
const runtime = require('../../lib/runtime');
const { CONTROLS } = require('./params');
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
    ]) + arrivalCodeBlock(event.id) + `\n\nYou can cancel a pending event up to 6 hours before it starts.\n\nThe ${APP} team\n`,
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

function cancellation(to, event) {
  return send({
    kind: 'cancellation',
    to,
    subject: `Your ${APP} event has been cancelled`,
    text: 'Your event has been cancelled as you asked.\n\n' + lines([
      ['Confirmation', event.id],
      ['Date', whenOf(event)],
      ['Address', addressOf(event)],
      ['Agents', event.get('numGuards')],
    ]) + `\n\nThe ${APP} team\n`,
  });
}

// The job confirmation, from the stored event of the accepted offer only.
function acceptance(to, event) {
  return send({
    kind: 'acceptance',
    to,
    subject: `You have accepted a ${APP} job`,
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

module.exports = { clientWelcome, guardWelcome, order, cancellation, acceptance, support, attendanceSummary };
