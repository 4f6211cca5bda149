'use strict';
// Push notifications to users' devices. The app tells them apart by the
// value under "custom"; title and alert are what the system shows.
const KINDS = {
  newjob: { title: 'Job Notification', alert: 'A new job has posted' },
  cancelledjob: { title: 'Job Cancellation', alert: 'A job you were scheduled for has been cancelled' },
  guardapprove: {
    title: 'Approved!',
    alert: 'Congratulations, you have been approved, you can now accept any jobs available.',
  },
};

// A notification's data, its badge aside (each device's own, counted up).
function pushData(kind, extra = {}) {
  const { title, alert } = KINDS[kind];
  return { custom: kind, title, alert, sound: 'default', ...extra };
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

module.exports = { notifyUsers, pushData, KINDS };
