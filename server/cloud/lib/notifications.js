'use strict';
// Push notifications to users' devices. The app tells them apart by the
// value under "custom"; title and alert are what the system shows.
const booking = require('./booking');

const KINDS = {
  newjob: { title: 'Job Notification', alert: 'A new job has been posted' },
  cancelledjob: { title: 'Job Cancellation', alert: 'A job you were scheduled for has been cancelled' },
  guardapprove: {
    title: 'Approved!',
    alert: 'Congratulations, you have been approved, you can now accept any jobs available.',
  },
  // Attendance (to the guard).
  stillcoming: { title: 'Still coming?', alert: 'Your job starts within 24 hours. Please confirm that you are still coming.' },
  jobreminder: { title: 'Job Reminder', alert: 'Your job starts within 2 hours.' },
  placereleased: { title: 'Place Released', alert: 'Your place at a job has been given to another agent.' },
  // Attendance (to the Client).
  ontheway: { title: 'Agent On The Way', alert: 'An agent is on the way to your event.' },
  checkedin: { title: 'Agent Checked In', alert: 'An agent has checked in at your event.' },
  // Money (to the Client).
  carddeclined: {
    title: 'Card Declined',
    alert: 'Your card was declined for an upcoming event. Add a working card within 24 hours or the event will be cancelled.',
  },
  noshow: { title: 'Agent Not Checked In', alert: 'An agent has not checked in 10 minutes after the start. You can find a replacement.' },
};

// A notification's data, its badge aside (each device's own, counted up).
function pushData(kind, extra = {}) {
  const { title, alert } = KINDS[kind];
  return { custom: kind, title, alert, sound: 'default', ...extra };
}

// The job's start at its place, as "Wed, Jan 6, 6:30 PM PST".
function startAtPlace(startMs, event) {
  if (!Number.isFinite(startMs)) return '';
  return new Intl.DateTimeFormat('en-US', {
    timeZone: event.get('timeZoneName') || 'UTC', weekday: 'short', month: 'short', day: 'numeric',
    hour: 'numeric', minute: '2-digit', timeZoneName: 'short',
  }).format(new Date(startMs));
}

// The data of a notification about one job: which job (its id, so that the
// app can open it, and its place and start, so that the app can say them
// at the place's clock), and an alert that names them for the system's own
// banner: "A new job has been posted: 200 N Spring St, Los Angeles, Wed,
// Jan 6, 6:30 PM PST".
function jobPushData(kind, event) {
  const where = [[event.get('streetDetail'), event.get('street')].filter(Boolean).join(' '), event.get('city')]
    .filter(Boolean).join(', ');
  const startMs = booking.startMs(event);
  const when = startAtPlace(startMs, event);
  const named = [where, when].filter(Boolean).join(', ');
  return pushData(kind, {
    alert: named ? `${KINDS[kind].alert}: ${named}` : KINDS[kind].alert,
    eventId: event.id,
    where,
    eventSeconds: Number.isFinite(startMs) ? Math.floor(startMs / 1000) : null,
    timeZoneName: event.get('timeZoneName') || null,
    timeZone: event.get('timeZone') ?? null,
  });
}

// Sends a notification of `kind` to every installation of the given users.
async function notifyUsers(userIds, kind, extra = {}) {
  const ids = [...new Set(userIds)];
  if (!ids.length) return null;
  const where = new Parse.Query(Parse.Installation)
    .containedIn('user', ids.map((id) => Parse.User.createWithoutData(id)));
  return Parse.Push.send({
    where,
    data: { ...pushData(kind, extra), badge: 'Increment' },
  }, { useMasterKey: true });
}

module.exports = { notifyUsers, pushData, jobPushData, KINDS };
