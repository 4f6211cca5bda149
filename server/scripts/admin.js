#!/usr/bin/env node
'use strict';
// Administrator commands of the local backend.
//
//   node scripts/admin.js approve EMAIL           approve a guard (sends the "guardapprove" push)
//   node scripts/admin.js pending                 list guards waiting for approval
//   node scripts/admin.js complete [ID...]        mark ended pending events Completed
//   node scripts/admin.js complete --force ID...  mark the named pending events Completed now
//   node scripts/admin.js today                   today's events with each agent's attendance
//   node scripts/admin.js refund ID [DOLLARS] --reason TEXT
//                                                 refund a charged event, in whole or in part
//   node scripts/admin.js mails [--to EMAIL] [--kind KIND] [--last N] [--full | --json]
//                                                 list the e-mails in the outbox ("outbox" too)
//   node scripts/admin.js pushes [--last N]       list the recorded pushes
//   node scripts/admin.js --help                  this text
const fs = require('fs');
const { parseArgs } = require('util');
const { MailStore, mailText } = require('../lib/mailStore');
const { PushRelay } = require('../lib/pushRelay');
const { databaseURI } = require('../lib/runtime');

const text = { type: 'string' };
const yes = { type: 'boolean' };
const MAIL_OPTIONS = { to: text, kind: text, last: text, full: yes, json: yes };
// Each command's options (--help besides); any other is refused.
const OPTIONS = {
  approve: {}, pending: {}, complete: { force: yes }, today: {}, refund: { reason: text },
  mails: MAIL_OPTIONS, outbox: MAIL_OPTIONS, pushes: { last: text },
};

// The usage: this file's opening comment.
function usage() {
  const header = fs.readFileSync(__filename, 'utf8').split('\n').slice(2);
  return header.slice(0, header.findIndex((l) => !l.startsWith('//'))).map((l) => l.replace(/^\/\/ ?/, '')).join('\n');
}

// --last N: a whole number, 0 (all) when not given.
function lastOf(values) {
  if (values.last === undefined) return 0;
  const last = Number(values.last);
  if (!Number.isInteger(last) || last < 0) throw new Error('--last takes a whole number');
  return last;
}

function database() {
  return databaseURI(require('../lib/settings').read());
}

function api() {
  const { RestClient } = require('../lib/restClient');
  return new RestClient(require('../lib/settings').read());
}

const commands = {
  async approve([email]) {
    if (!email) throw new Error('usage: admin.js approve EMAIL');
    const result = await api().call('adminApproveGuard', { email }, { master: true });
    console.log(`approved ${result.email} (objectId ${result.objectId}); "guardapprove" push sent`);
  },

  async pending() {
    const query = { UserType: { $ne: 'Client' }, Approved: { $ne: true } };
    const { results } = await api().request('GET',
      `/classes/_User?where=${encodeURIComponent(JSON.stringify(query))}&order=createdAt&limit=1000`, { master: true });
    for (const u of results) {
      console.log(`${u.email || u.username}\t${u.firstName || ''} ${u.lastName || ''}\tanswered=${!!u.answeredQuestions}\tpictures=${!!u.uploadedPics}`);
    }
    if (!results.length) console.log('no guard is waiting');
  },

  async complete(args, { force }) {
    if (force && !args.length) throw new Error('usage: admin.js complete --force ID...');
    const params = args.length ? { ids: args, force } : {};
    const ids = await api().call('adminCompleteEvents', params, { master: true });
    console.log(ids.length ? `completed: ${ids.join(' ')}` : 'no event to complete');
  },

  async refund(args, { reason }) {
    const [id, amount] = args;
    if (!id || !reason || (amount !== undefined && !(Number(amount) > 0))) {
      throw new Error('usage: admin.js refund ID [DOLLARS] --reason TEXT');
    }
    const params = { id, reason, ...(amount !== undefined && { amount: Number(amount) }) };
    const done = await api().call('adminRefundEvent', params, { master: true });
    const money = (cents) => `$${(cents / 100).toFixed(2)}`;
    console.log(`refunded ${money(done.amount)} of event ${done.event} (${done.refund}); `
      + `${money(done.refunded)} of ${money(done.charged)} refunded in all`);
  },

  async today() {
    const events = await api().call('adminTodaysEvents', {}, { master: true });
    for (const e of events) {
      const held = e.agents.filter((a) => a.state !== 'Released').length;
      console.log([e.start, e.objectId, e.status, `${held}/${e.numGuards} agents`, e.address].filter(Boolean).join('  '));
      for (const a of e.agents) {
        const how = a.checkInMethod === 'position' ? `within ${a.checkInDistance} m` : a.checkInMethod === 'code' ? 'by code' : '';
        const details = [
          a.checkedInAt && `in ${a.checkedInAt} ${how}`,
          a.checkedOutAt && `out ${a.checkedOutAt}${a.checkOutBy === 'automatic' ? ' (automatic)' : ''}`,
          a.releaseReason && `released: ${a.releaseReason}`,
        ].filter(Boolean).join(', ');
        console.log(`    ${a.state.padEnd(10)} ${a.name} <${a.email}>${details ? '  ' + details : ''}`);
      }
    }
    if (!events.length) console.log('no event today');
  },

  async mails(args, values) {
    const { to, kind, full, json: asJson } = values;
    const last = lastOf(values);
    const store = new MailStore({ connectionString: database() });
    try {
      const messages = await store.list({ to, kind, last: last > 0 ? last : undefined });
      if (asJson) return console.log(JSON.stringify(messages, null, 2));
      for (const m of messages) {
        if (full) console.log(`${'-'.repeat(72)}\n${mailText(m)}`);
        else console.log(`${m.date}  ${m.kind.padEnd(13)} to ${m.to}  "${m.subject}"  (${m.id})`);
      }
      if (!messages.length) console.log('no mail in the outbox');
    } finally {
      await store.end();
    }
    return undefined;
  },

  async outbox(args, values) {
    return commands.mails(args, values);
  },

  async pushes(args, values) {
    const last = lastOf(values);
    const relay = new PushRelay({ connectionString: database() });
    try {
      const entries = await relay.list({ last: last > 0 ? last : undefined });
      for (const e of entries) {
        const tokens = e.devices.map((d) => `${d.deviceType}:${d.deviceToken}`).join(', ');
        console.log(`#${e.seq} ${e.sentAt} ${e.data.custom || '-'} "${e.data.alert || ''}" -> ${tokens}`);
      }
      if (!entries.length) console.log('no push recorded');
    } finally {
      await relay.pool.end().catch(() => {});
    }
  },
};

async function main() {
  const [name, ...rest] = process.argv.slice(2);
  if (name === '--help' || name === '-h') return console.log(usage());
  const command = Object.hasOwn(commands, name) ? commands[name] : null;
  let parsed = null;
  try {
    if (command) {
      parsed = parseArgs({ args: rest, options: { help: yes, ...OPTIONS[name] }, strict: true, allowPositionals: true });
    }
  } catch (error) {
    console.error(`${error.message}\n${usage()}`);
    process.exit(2);
  }
  if (!command || parsed.values.help) {
    (command ? console.log : console.error)(usage());
    process.exit(command ? 0 : 2);
  }
  const { help, ...values } = parsed.values;
  return command(parsed.positionals, values);
}

main().catch((error) => {
  console.error(error.message);
  process.exit(1);
});
