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
//   node scripts/admin.js outbox [--to EMAIL] [--last N] [--full]
//                                                 list the e-mails in the outbox
//   node scripts/admin.js pushes [--last N]       list the recorded pushes
const fs = require('fs');
const paths = require('../lib/paths');
const { listOutbox } = require('../lib/mailer');

function option(args, name, fallback) {
  const i = args.indexOf(name);
  if (i < 0) return fallback;
  const value = args[i + 1];
  args.splice(i, 2);
  return value;
}

function flag(args, name) {
  const i = args.indexOf(name);
  if (i < 0) return false;
  args.splice(i, 1);
  return true;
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

  async complete(args) {
    const force = flag(args, '--force');
    if (force && !args.length) throw new Error('usage: admin.js complete --force ID...');
    const params = args.length ? { ids: args, force } : {};
    const ids = await api().call('adminCompleteEvents', params, { master: true });
    console.log(ids.length ? `completed: ${ids.join(' ')}` : 'no event to complete');
  },

  async refund(args) {
    const reason = option(args, '--reason');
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

  async outbox(args) {
    const to = option(args, '--to');
    const last = Number(option(args, '--last', 0));
    const full = flag(args, '--full');
    let messages = listOutbox(paths.outboxDir);
    if (to) messages = messages.filter((m) => m.to.toLowerCase().includes(to.toLowerCase()));
    if (last > 0) messages = messages.slice(-last);
    for (const m of messages) {
      console.log(`${m.date}  ${m.kind.padEnd(13)} to ${m.to}  "${m.subject}"  (${m.id}.txt)`);
      if (full) console.log('\n' + m.text.replace(/^/gm, '    ') + '\n');
    }
    if (!messages.length) console.log(`the outbox (${paths.outboxDir}) is empty`);
  },

  async pushes(args) {
    const last = Number(option(args, '--last', 0));
    if (!fs.existsSync(paths.pushesFile)) return console.log('no push recorded');
    let entries = fs.readFileSync(paths.pushesFile, 'utf8').split('\n').filter(Boolean).map((l) => JSON.parse(l));
    if (last > 0) entries = entries.slice(-last);
    for (const e of entries) {
      const tokens = e.devices.map((d) => `${d.deviceType}:${d.deviceToken}`).join(', ');
      console.log(`#${e.seq} ${e.sentAt} ${e.data.custom || '-'} "${e.data.alert || ''}" -> ${tokens}`);
    }
  },
};

async function main() {
  const [name, ...args] = process.argv.slice(2);
  const command = commands[name];
  if (!command) {
    const header = fs.readFileSync(__filename, 'utf8').split('\n').slice(2);
    const usage = header.slice(0, header.findIndex((l) => !l.startsWith('//')));
    console.error(usage.map((l) => l.replace(/^\/\/ ?/, '')).join('\n'));
    process.exit(2);
  }
  await command(args);
}

main().catch((error) => {
  console.error(error.message);
  process.exit(1);
});
