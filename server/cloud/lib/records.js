'use strict';
// Loading the records the functions act on, with the master key.
const { notFound } = require('./failure');

const ClientEvent = Parse.Object.extend('ClientEvent');
const JobOffer = Parse.Object.extend('JobOffer');
const Rating = Parse.Object.extend('Rating');
const master = { useMasterKey: true };

const SERVICE_EVENT_FIELDS = require('../../lib/serviceEventFields');

function eventRef(id) {
  return ClientEvent.createWithoutData(id);
}

function userRef(id) {
  return Parse.User.createWithoutData(id);
}

async function loadEvent(id) {
  const event = await new Parse.Query(ClientEvent).get(id, master).catch((error) => {
    if (error.code === Parse.Error.OBJECT_NOT_FOUND) return null;
    throw error;
  });
  if (!event) throw notFound('No such event.');
  return event;
}

// The event, when it is the given Client's; another's is "not found".
async function loadOwnEvent(clientId, id) {
  const event = await loadEvent(id);
  if (event.get('client')?.id !== clientId) throw notFound('No such event.');
  return event;
}

async function loadUser(id) {
  const user = await new Parse.Query(Parse.User).get(id, master).catch((error) => {
    if (error.code === Parse.Error.OBJECT_NOT_FOUND) return null;
    throw error;
  });
  if (!user) throw notFound('No such user.');
  return user;
}

function offerOf(eventId, guardId) {
  return new Parse.Query(JobOffer)
    .equalTo('event', eventRef(eventId))
    .equalTo('guard', userRef(guardId))
    .first(master);
}

function offersOfEvent(eventId) {
  return new Parse.Query(JobOffer).equalTo('event', eventRef(eventId)).limit(10000).find(master);
}

// In the order the guards took their places.
async function acceptedGuardIds(eventId) {
  const offers = await new Parse.Query(JobOffer)
    .equalTo('event', eventRef(eventId)).equalTo('answer', 'Accepted')
    .ascending('answeredAt').addAscending('createdAt').limit(1000).find(master);
  return offers.map((offer) => offer.get('guard').id);
}

module.exports = {
  ClientEvent, JobOffer, Rating, master, SERVICE_EVENT_FIELDS, eventRef, userRef,
  loadEvent, loadOwnEvent, loadUser, offerOf, offersOfEvent, acceptedGuardIds,
};
