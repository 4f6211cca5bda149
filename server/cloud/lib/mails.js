'use strict';
// The e-mails the cloud code sends, and their wording.
const runtime = require('../../lib/runtime');

const APP = 'Orvik Security';

function lines(rows) {
  return rows.filter(([, value]) => value !== '' && value !== undefined && value !== null)
    .map(([label, value]) => `${label}: ${value}`).join('\n');
}

function send(message) {
  return runtime.mailer.send(message);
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

function order(to, p) {
  return send({
    kind: 'order',
    to,
    subject: `Your ${APP} order ${p.confirm}`,
    text: 'Thank you for your order. Here are its details:\n\n' + lines([
      ['Confirmation', p.confirm],
      ['Date', p.eventdate],
      ['Address', p.address],
      ['Agents', p.numguards],
      ['Kind of agent', p.guardtype],
      ['Armed', p.armed],
      ['Hours', p.hours],
      ['Rate per agent and hour', p.rate],
      ['Total', p.totalcost],
      ['CPR required', p.cpr],
      ['Languages', p.language],
      ['Attire', p.attire],
      ['Comments', p.info],
    ]) + `\n\nYou can cancel a pending event up to 6 hours before it starts.\n\nThe ${APP} team\n`,
  });
}

function cancellation(to, event) {
  return send({
    kind: 'cancellation',
    to,
    subject: `Your ${APP} event has been cancelled`,
    text: 'Your event has been cancelled as you asked.\n\n' + lines([
      ['Confirmation', event.id],
      ['Date', event.get('eventDate')?.toISOString()],
      ['Address', [event.get('streetDetail'), event.get('street'), event.get('city')].filter(Boolean).join(' ')],
      ['Agents', event.get('numGuards')],
    ]) + `\n\nThe ${APP} team\n`,
  });
}

function acceptance(to, p) {
  return send({
    kind: 'acceptance',
    to,
    subject: `You have accepted a ${APP} job`,
    text: 'You are scheduled for this job:\n\n' + lines([
      ['Date', p.eventdate],
      ['Address', p.address],
      ['Hours', p.hours],
      ['Kind of agent', p.guardtype],
      ['Attire', p.attire],
      ['Notes', p.info],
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

module.exports = { clientWelcome, guardWelcome, order, cancellation, acceptance, support };
