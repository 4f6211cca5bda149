'use strict';
// Start-up records and demo accounts of the local backend.

// The service area: rectangles around Los Angeles (degrees).
const CATCHMENT = [
  { name: 'Los Angeles basin', top: 34.16, left: -118.52, bottom: 33.86, right: -118.10 },
  { name: 'San Fernando Valley', top: 34.33, left: -118.67, bottom: 34.14, right: -118.25 },
  { name: 'South Bay and Long Beach', top: 33.94, left: -118.43, bottom: 33.72, right: -118.06 },
  { name: 'San Gabriel Valley', top: 34.18, left: -118.16, bottom: 33.98, right: -117.80 },
];

const PROMOTIONS = [
  { promolink: 'https://guardbooking.localhost/promo/event-security', promoactive: true, promoheight: 200,
    size: [640, 200], colours: [[20, 40, 90], [200, 160, 40]] },
  { promolink: 'https://guardbooking.localhost/promo/last-season', promoactive: false, promoheight: 160,
    size: [640, 160], colours: [[60, 60, 60], [150, 150, 150]] },
];

const ORVIK_CONFIG = { guard: true, exec: true, armed: true };

const CONFIG = {
  iosversion: 1.52,
  forceupdate: false,
  guardPrice: 35,
  executivePrice: 55,
  armedPrice: 65,
};

// Downtown Los Angeles.
const LA = { latitude: 34.0522, longitude: -118.2437 };

const DEMO_ACCOUNTS = [
  {
    label: 'Client with a card',
    username: 'client.card@demo.guardbooking.localhost',
    fields: { firstName: 'Carla', lastName: 'Client', mobile: '(213) 555-0101', UserType: 'Client' },
    events: true,  // DEMO_EVENTS below
    card: { cardnum: '4242424242424242', cardmonth: 12, cardyear: new Date().getUTCFullYear() + 3, cardcvc: '123', cardzip: '90012' },
  },
  {
    label: 'Client without a card',
    username: 'client.nocard@demo.guardbooking.localhost',
    fields: { firstName: 'Nico', lastName: 'Newclient', mobile: '(213) 555-0102', UserType: 'Client' },
  },
  {
    label: 'Approved Guard (GUARD, home in downtown LA)',
    username: 'guard.approved@demo.guardbooking.localhost',
    fields: {
      firstName: 'Gabe', lastName: 'Guard', mobile: '(213) 555-0103', UserType: 'Guard',
      answeredQuestions: true, uploadedPics: true, jobType: 1,
      haveGuardCard: 'Yes', LawEnforcement: 'No', haveDL: 'Yes', CPR: 'Yes', FireArm: 'No', Suit: 'Yes',
      Gender: 'Male', Meds: 'No', medstext: '', Felony: 'No', Experience: '1 to 5', Nights: 'Yes',
      Language: ['English', 'Spanish'],
      location: { __type: 'GeoPoint', ...LA },
      streetDetail: '200', street: 'N Spring St', city: 'Los Angeles', cityDetail: 'Downtown',
      region: 'CA', regionDetail: 'California', country: 'US', postalCode: '90012',
    },
    approved: true,
    credentials: ['GuardCard', 'Driver', 'CPRCard'],
  },
  {
    label: 'Second approved Guard (GUARD, home in downtown LA)',
    username: 'guard.second@demo.guardbooking.localhost',
    fields: {
      firstName: 'Sam', lastName: 'Second', mobile: '(213) 555-0105', UserType: 'Guard',
      answeredQuestions: true, uploadedPics: true, jobType: 1,
      haveGuardCard: 'Yes', LawEnforcement: 'No', haveDL: 'Yes', CPR: 'No', FireArm: 'No', Suit: 'Yes',
      Gender: 'Female', Meds: 'No', medstext: '', Felony: 'No', Experience: '1 to 5', Nights: 'No',
      Language: ['English'],
      location: { __type: 'GeoPoint', ...LA },
      streetDetail: '111', street: 'S Grand Ave', city: 'Los Angeles', cityDetail: 'Downtown',
      region: 'CA', regionDetail: 'California', country: 'US', postalCode: '90012',
    },
    approved: true,
    credentials: ['GuardCard', 'Driver'],
  },
  {
    label: 'New Guard (not approved yet)',
    username: 'guard.new@demo.guardbooking.localhost',
    fields: { firstName: 'Nadia', lastName: 'Novice', mobile: '(213) 555-0104', UserType: 'Guard' },
  },
];

// A completed event of the Client with a card, worked by the two approved
// guards, for three agents: its guards wait to be rated. A new one is made
// whenever none of them is left unrated.
const DEMO_EVENT_TO_RATE = {
  client: 'client.card@demo.guardbooking.localhost',
  guards: ['guard.approved@demo.guardbooking.localhost', 'guard.second@demo.guardbooking.localhost'],
  endedHoursAgo: 20,
  fields: {
    eventLength: 4, numGuards: 3, guardType: 1, jobType: 2, attire: 3, gender: 'either', language: ['English'],
    CPR: 'No', baseCost: 35, clientNotes: 'Demo: a completed event whose guards can be rated',
    location: { __type: 'GeoPoint', ...LA },
    streetDetail: '200', street: 'N Spring St', city: 'Los Angeles', cityDetail: 'Downtown',
    region: 'CA', regionDetail: 'California', country: 'US', postalCode: '90012',
  },
};

// The demo Client's events (of "Client with a card"), their starts given in
// hours from the seeding, rounded to the hour: kinds, states and zones that
// show what the events list draws.
const DEMO_EVENTS = [
  {
    seedKey: 'demo-gala-downtown', startsInHours: 50, eventLength: 4, numGuards: 3, guardType: 1, jobType: 2,
    attire: 3, status: 'Pending', baseCost: 35, CPR: 'Yes', language: ['English'], gender: 'either',
    clientNotes: 'Guests arrive from 7 PM; the loading dock stays closed.',
    address: { streetDetail: '200', street: 'N Spring St', city: 'Los Angeles', cityDetail: 'Downtown',
      region: 'CA', regionDetail: 'Los Angeles County', country: 'US', postalCode: '90012', ...LA },
  },
  {
    seedKey: 'demo-launch-manhattan', startsInHours: 9 * 24 + 3, eventLength: 6, numGuards: 2, guardType: 2,
    jobType: 4, attire: 1, status: 'Pending', baseCost: 55, CPR: 'No', language: ['English', 'Spanish'],
    address: { streetDetail: '350', street: '5th Ave', city: 'New York', cityDetail: 'Midtown', region: 'NY',
      regionDetail: 'New York County', country: 'US', postalCode: '10118', latitude: 40.7484, longitude: -73.9857 },
  },
  {
    seedKey: 'demo-warehouse-phoenix', startsInHours: 4 * 24 + 10, eventLength: 8, numGuards: 5, guardType: 3,
    jobType: 3, attire: 2, status: 'Cancelled', baseCost: 65, CPR: 'Yes', language: ['English'], gender: 'Male',
    address: { streetDetail: '1', street: 'E Washington St', city: 'Phoenix', cityDetail: 'Downtown', region: 'AZ',
      regionDetail: 'Maricopa County', country: 'US', postalCode: '85004', latitude: 33.4484, longitude: -112.0740 },
  },
  {
    seedKey: 'demo-store-santa-monica', startsInHours: -1, eventLength: 5, numGuards: 1, guardType: 1, jobType: 1,
    attire: 3, status: 'Pending', baseCost: 35, CPR: 'No', language: ['English'],
    address: { streetDetail: '1315', street: '3rd Street Promenade', city: 'Santa Monica', cityDetail: 'Downtown',
      region: 'CA', regionDetail: 'Los Angeles County', country: 'US', postalCode: '90401',
      latitude: 34.0165, longitude: -118.4968 },
  },
];

module.exports = { CATCHMENT, PROMOTIONS, ORVIK_CONFIG, CONFIG, DEMO_ACCOUNTS, DEMO_EVENTS, DEMO_EVENT_TO_RATE, LA };
