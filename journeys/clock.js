'use strict';
// The clocks of the journeys' windows. A window may start on a pinned clock
// (`start clock=... zone=...`): the app's wall clock then begins at that
// instant, in that zone, and runs on in real time. This module turns the
// journey's words into that instant and tells what the date picker of such
// a window offers, so that a journey states the texts it expects.
//
//   clock=HH:MM          the next time of day HH:MM in the zone
//   clock=MM-DDTHH:MM    that day and time of the year, in the year that the
//                        backend can book from it (see pinnedInstant)
//   clock=dstTHH:MM      that time on the next day on which the zone's
//                        offset changes (a daylight-saving day)

const kHourMs = 3600e3;
const kDayMs = 24 * kHourMs;
// The date picker offers the days from this far ahead.
const kLeadMs = 6 * kHourMs;
// A booking made from a pinned clock lands within about two days of it
// (the second day offered); the backend takes starts from 6 hours to
// 366 days ahead of its own, real, clock. So a pinned instant lies in
// this window around the real now.
const kPinBeforeNowMs = 35 * kHourMs;
const kPinAfterNowMs = 364 * kDayMs;

// The app's names of the months and weekdays, as its date lines show them.
const kMonths = ['Jan', 'Feb', 'Mar', 'Apr', 'May', 'June', 'July', 'Aug', 'Sept', 'Oct', 'Nov', 'Dec'];
const kWeekdays = ['Sun', 'Mon', 'Tue', 'Wed', 'Thu', 'Fri', 'Sat'];

function zoneOf(zone) {
  const name = zone || Intl.DateTimeFormat().resolvedOptions().timeZone;
  try {
    new Intl.DateTimeFormat('en-US', { timeZone: name });
  } catch {
    throw new Error(`no such time zone: ${name}`);
  }
  return name;
}

// Minutes east of UTC in `zone` at the instant `ms`.
function offsetMinutes(zone, ms) {
  const part = new Intl.DateTimeFormat('en-US', { timeZone: zone, timeZoneName: 'longOffset' })
    .formatToParts(new Date(ms)).find((p) => p.type === 'timeZoneName').value;
  const m = /^GMT(?:([+-])(\d{2}):(\d{2}))?$/.exec(part);
  if (!m) throw new Error(`cannot read the offset ${part} of ${zone}`);
  return m[1] ? (m[1] === '-' ? -1 : 1) * (Number(m[2]) * 60 + Number(m[3])) : 0;
}

// The wall clock of `zone` at `ms`: { year, month, day, hour, minute, weekday } (weekday 1 = Sunday).
function wallOf(zone, ms) {
  const local = new Date(ms + offsetMinutes(zone, ms) * 60e3);
  return {
    year: local.getUTCFullYear(), month: local.getUTCMonth() + 1, day: local.getUTCDate(),
    hour: local.getUTCHours(), minute: local.getUTCMinutes(), weekday: local.getUTCDay() + 1,
  };
}

// The instant of a wall time in `zone` (days out of range roll over).
function instantOf(zone, { year, month, day, hour = 0, minute = 0 }) {
  const asUtc = Date.UTC(year, month - 1, day, hour, minute);
  // The offset at the answer, not at the guess: twice settles it.
  let ms = asUtc - offsetMinutes(zone, asUtc) * 60e3;
  ms = asUtc - offsetMinutes(zone, ms) * 60e3;
  return ms;
}

const pad = (n, width = 2) => String(n).padStart(width, '0');

// "2027-12-31T23:30:00-08:00": what the app's --clock reads.
function isoText(zone, ms) {
  const w = wallOf(zone, ms);
  const offset = offsetMinutes(zone, ms);
  const sign = offset < 0 ? '-' : '+';
  const magnitude = Math.abs(offset);
  return `${pad(w.year, 4)}-${pad(w.month)}-${pad(w.day)}T${pad(w.hour)}:${pad(w.minute)}:`
    + `${pad(new Date(ms).getUTCSeconds())}${sign}${pad(Math.floor(magnitude / 60))}:${pad(magnitude % 60)}`;
}

function timeOfDay(text) {
  const m = /^(\d{2}):(\d{2})$/.exec(text);
  if (!m || Number(m[1]) > 23 || Number(m[2]) > 59) throw new Error(`not a time of day HH:MM: ${text}`);
  return { hour: Number(m[1]), minute: Number(m[2]) };
}

// The instant that `clock=SPEC` names in `zone`, seen from the real `nowMs`.
function pinnedInstant(spec, zone, nowMs) {
  const today = wallOf(zone, nowMs);
  let m;
  if ((m = /^(\d{2}:\d{2})$/.exec(spec))) {
    const time = timeOfDay(m[1]);
    const at = instantOf(zone, { ...today, ...time });
    return at > nowMs ? at : instantOf(zone, { ...today, day: today.day + 1, ...time });
  }
  if ((m = /^(\d{2})-(\d{2})T(\d{2}:\d{2})$/.exec(spec))) {
    const [month, day] = [Number(m[1]), Number(m[2])];
    // The time asked for, in the year around now that fits the backend's
    // window; failing that (a leap year's longer gap between two of
    // them) the same day at 00:30, which books a day earlier.
    for (const time of [timeOfDay(m[3]), { hour: 0, minute: 30 }]) {
      for (const year of [today.year - 1, today.year, today.year + 1]) {
        const at = instantOf(zone, { year, month, day, ...time });
        if (at >= nowMs - kPinBeforeNowMs && at <= nowMs + kPinAfterNowMs) return at;
      }
    }
    throw new Error(`no ${spec} near enough to now`);
  }
  if ((m = /^dstT(\d{2}:\d{2})$/.exec(spec))) {
    const time = timeOfDay(m[1]);
    for (let i = 0; i <= 366; ++i) {
      const start = instantOf(zone, { ...today, day: today.day + i, hour: 0, minute: 0 });
      const end = instantOf(zone, { ...today, day: today.day + i + 1, hour: 0, minute: 0 });
      if (offsetMinutes(zone, start) !== offsetMinutes(zone, end - 1)) {
        return instantOf(zone, { ...wallOf(zone, start + kHourMs * 12), ...time });
      }
    }
    throw new Error(`${zone} changes its offset on no day of the coming year`);
  }
  throw new Error(`not a clock: ${spec} (HH:MM, MM-DDTHH:MM or dstTHH:MM)`);
}

// The Nth day (1: the first) that the date picker offers at the app's
// instant `appNowMs` in `zone`: its words as the date box shows them
// ("Sun Jan 2") and the instant of that day at `time` (HH:MM).
function offeredDay(zone, appNowMs, n, time = '18:00') {
  const first = wallOf(zone, appNowMs + kLeadMs);
  const noon = instantOf(zone, { year: first.year, month: first.month, day: first.day + n - 1, hour: 12 });
  const d = wallOf(zone, noon);
  return {
    label: `${kWeekdays[d.weekday - 1]} ${kMonths[d.month - 1]} ${d.day}`,
    instant: new Date(instantOf(zone, { ...d, ...timeOfDay(time) })).toISOString(),
  };
}

module.exports = { zoneOf, offsetMinutes, wallOf, instantOf, isoText, pinnedInstant, offeredDay };
