'use strict';
// What a notification about one job says of it: its place, and its start
// on the place's own clock.
const { it } = require('node:test');
const assert = require('node:assert/strict');
const { jobPushData } = require('../cloud/lib/notifications');

function event(fields) {
  return { id: 'e1', get: (name) => fields[name] };
}

it('names the job by its place and its start at the place, and carries them for the app', () => {
  const place = { streetDetail: '200', street: 'N Spring St', city: 'Los Angeles', eventLength: 4 };
  const cases = [
    // [what, fields, alert]
    ['a winter evening in Los Angeles', { ...place, eventDate: new Date('2030-01-09T02:30:00Z'), timeZoneName: 'America/Los_Angeles' },
      'A new job has been posted: 200 N Spring St, Los Angeles, Tue, Jan 8, 6:30 PM PST'],
    ['a summer morning in New York', { ...place, city: 'New York', eventDate: new Date('2030-07-01T13:00:00Z'), timeZoneName: 'America/New_York' },
      'A new job has been posted: 200 N Spring St, New York, Mon, Jul 1, 9:00 AM EDT'],
    ['no street number', { ...place, streetDetail: undefined, eventDate: new Date('2030-01-09T02:30:00Z'), timeZoneName: 'America/Los_Angeles' },
      'A new job has been posted: N Spring St, Los Angeles, Tue, Jan 8, 6:30 PM PST'],
  ];
  for (const [what, fields, alert] of cases) {
    const data = jobPushData('newjob', event(fields));
    assert.equal(data.alert, alert, what);
    assert.equal(data.custom, 'newjob', what);
    assert.equal(data.title, 'Job Notification', what);
    assert.equal(data.eventId, 'e1', what);
    assert.equal(data.eventSeconds, fields.eventDate.getTime() / 1000, what);
    assert.equal(data.timeZoneName, fields.timeZoneName, what);
  }
});
