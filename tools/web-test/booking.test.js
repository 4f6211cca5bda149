// A booking on a phone, up to the order: the demo Client with a card on
// file signs in, starts a new event, searches an address in the service
// area (the backend's own geocoder, through fetch) and sees the map with its
// marker where the map stands on the screen, picks the agents, the day and
// the hours, sets the options, and places the order from the order screen;
// the backend then holds the event and its offers to guards. Then the map
// pans under a finger and zooms under two, and an address outside the
// service area shows the service-area page where its web view stands.
//   WEB_APP_URL=http://127.0.0.1:PORT/app/ node --test
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const fs = require('node:fs');
const path = require('node:path');
const { phones, phoneName, phonePage, settleOn, tapId, demoAccount, screenshot, inBrowser } = require('./phone');

const url = process.env.WEB_APP_URL;
const root = path.resolve(__dirname, '..', '..');
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
// The app's screen is 320 content units wide, across the phone's width.
const unitsToPx = (phone, units) => units * phone.width / 320;

// The backend, asked with the master key (read here, never printed).
function backend() {
  const env = {};
  for (const line of fs.readFileSync(path.join(root, '.state', 'backend', 'settings.env'), 'utf8').split('\n')) {
    const m = /^([A-Z0-9_]+)=(.*)$/.exec(line.trim());
    if (m) env[m[1]] = m[2];
  }
  const { RestClient } = require(path.join(root, 'server', 'lib', 'restClient'));
  const api = new RestClient(env);
  const find = (className, where, extra = '') => api.request('GET',
    `/classes/${className}?where=${encodeURIComponent(JSON.stringify(where))}${extra}`, { master: true });
  const remove = (className, id) => api.request('DELETE', `/classes/${className}/${id}`, { master: true });
  return { find, remove };
}

// The texts the screen shows, as its accessible mirror holds them.
function mirrored(page) {
  return page.evaluate(() => [...document.querySelectorAll('#page-mirror .mirrored')].map((e) => e.textContent));
}

async function waitForText(page, test, what, timeout = 20000) {
  try {
    await page.waitForFunction((source) => {
      // eslint-disable-next-line no-new-func
      const matches = new Function('text', `return (${source})(text);`);
      return [...document.querySelectorAll('#page-mirror .mirrored')].some((e) => matches(e.textContent));
    }, { timeout, polling: 200 }, test.toString());
  } catch (error) {
    throw new Error(`${what} did not show; the screen held ${JSON.stringify(await mirrored(page))}`);
  }
}

async function waitForGone(page, test, what, timeout = 10000) {
  try {
    await page.waitForFunction((source) => {
      // eslint-disable-next-line no-new-func
      const matches = new Function('text', `return (${source})(text);`);
      return ![...document.querySelectorAll('#page-mirror .mirrored')].some((e) => matches(e.textContent));
    }, { timeout, polling: 200 }, test.toString());
  } catch (error) {
    throw new Error(`${what} did not go; the screen held ${JSON.stringify(await mirrored(page))}`);
  }
}

// The one text entry element shown, once it is shown in full.
async function onlyShownField(page) {
  await page.waitForFunction(() => [...document.querySelectorAll('.app-input')]
    .filter((e) => e.style.display !== 'none' && Number(e.style.opacity) === 1).length === 1,
  { timeout: 15000, polling: 100 });
  return page.evaluateHandle(() => [...document.querySelectorAll('.app-input')]
    .find((e) => e.style.display !== 'none' && Number(e.style.opacity) === 1));
}

// Where an object of that id stands (its middle, CSS pixels).
async function middleOf(page, id) {
  const at = await page.evaluate((name) => window.guardappDev.find(name), id);
  if (!at) throw new Error(`nothing of id "${id}" is shown`);
  return at;
}

// A finger at an object's middle (moved by content units), dragged by
// (dx, dy) CSS pixels in small steps, resting before it lifts.
async function drag(page, from, dx, dy, steps = 12) {
  const touch = await page.touchscreen.touchStart(from.x, from.y);
  for (let i = 1; i <= steps; ++i) {
    await touch.move(from.x + dx * i / steps, from.y + dy * i / steps);
    await sleep(30);
  }
  await sleep(250);
  await touch.end();
}

async function pageBox(page, selector) {
  return page.$eval(selector, (e) => {
    const r = e.getBoundingClientRect();
    const style = getComputedStyle(e);
    return { x: r.left, y: r.top, width: r.width, height: r.height, display: style.display,
             opacity: Number(style.opacity) };
  });
}

// A page element stands where the screen lays its control out: across the
// screen's middle, its top where given (CSS pixels), a square of `size`
// content units.
async function assertStandsAt(page, phone, selector, top, size) {
  const box = await pageBox(page, selector);
  assert.strictEqual(box.display, 'block', `${selector} is shown`);
  const side = unitsToPx(phone, size);
  assert.ok(Math.abs(box.x + box.width / 2 - phone.width / 2) < 1.5 && Math.abs(box.y - top) < 1.5,
            `${selector} at ${JSON.stringify(box)}, its control's top at ${top}`);
  assert.ok(Math.abs(box.width - side) < 2 && Math.abs(box.height - side) < 2,
            `${selector} is ${box.width} x ${box.height}, not ${side} square`);
}

// The middle of a text the screen shows, from its mirror (CSS pixels).
async function textMiddle(page, test) {
  const at = await page.evaluate((source) => {
    // eslint-disable-next-line no-new-func
    const matches = new Function('text', `return (${source})(text);`);
    const element = [...document.querySelectorAll('#page-mirror .mirrored')].find((e) => matches(e.textContent));
    if (!element) return null;
    const r = element.getBoundingClientRect();
    return { x: r.left + r.width / 2, y: r.top + r.height / 2 };
  }, test.toString());
  if (!at) throw new Error(`no text ${test} shown`);
  return at;
}

// The map stands 48 units under the middle of the search field above it.
async function mapTop(page, phone) {
  const field = await onlyShownField(page);
  const box = await field.boundingBox();
  return box.y + box.height / 2 + unitsToPx(phone, 48);
}

async function signedInPage(browser, phone, seen, account) {
  const page = await phonePage(browser, phone, seen);
  // The event's place: the day wheel offers its days, whatever the machine's zone.
  await page.emulateTimezone('America/Los_Angeles');
  await page.goto(url, { waitUntil: 'load' });
  await settleOn(page, 'menu', 60000);
  assert.ok(await page.evaluate((a) => window.guardappDev.signIn(a.username, a.password), account),
            'the menu takes the sign-in');
  await settleOn(page, 'showevents', 60000);
  return page;
}

// From the events to the address search of a new event, the address found.
async function searchAddress(page, phone, name, address, step) {
  // A long list of events covers the new-event button: a finger brings it up.
  const list = await page.evaluate(() => window.guardappDev.find('eventList'));
  if (list) {
    for (let i = 0; i < 3; ++i) await drag(page, { x: list.x, y: list.y + phone.height / 5 }, 0, -phone.height / 3, 6);
    await sleep(1200);
  }
  await tapId(page, 'newEvent');
  await settleOn(page, 'addevent', 20000);
  await tapId(page, 'addressBox');
  await waitForText(page, (t) => t === 'Please enter your Address', 'the address search');
  const field = await onlyShownField(page);
  await screenshot(page, `booking-${step}-address-search-${name}`);
  const box = await field.boundingBox();
  await page.touchscreen.tap(box.x + box.width / 2, box.y + box.height / 2);
  await page.waitForFunction((e) => document.activeElement === e, { timeout: 5000 }, field);
  await page.keyboard.type(address);
  await page.keyboard.press('Enter');
}

// The day two rows down the wheel (always far enough ahead, whatever the
// hour), and hours by the slider; back on the new event with the date shown.
async function pickDay(page, phone, shot) {
  await tapId(page, 'dateBox');
  await waitForText(page, (t) => t === 'HOURS', 'the date screen');
  await settleOn(page, 'addevent', 10000);
  const wheel = await middleOf(page, 'datePicker');
  await drag(page, { x: wheel.x - unitsToPx(phone, 85), y: wheel.y }, 0, -unitsToPx(phone, 80));
  const hours = await middleOf(page, 'hoursSlider');
  await page.touchscreen.tap(hours.x - unitsToPx(phone, 60), hours.y);
  await sleep(600);  // the wheel comes to rest on its row
  if (shot) await screenshot(page, shot);
  // A tap as the wheel still comes to rest may go to the wheel: once more then.
  for (let i = 0; i < 3; ++i) {
    await tapId(page, 'done');
    await settleOn(page, 'addevent', 10000);
    if (!(await mirrored(page)).includes('HOURS')) break;
  }
  await waitForGone(page, (t) => t === 'HOURS', 'the date screen');
  await waitForText(page, (t) => /^[A-Z][a-z]{2} [A-Z][a-z]{2} \d{1,2} {2}6:00 PM {2}\(4 Hours\)$/.test(t),
                    'the chosen date and hours');
}

const CITY_HALL = '200 N Spring St, Los Angeles, CA 90012';

for (const phone of phones) {
  const name = phoneName(phone);
  test(`on a ${name} phone the demo Client books two agents up to the order, and the backend offers the job`,
       { timeout: 300000 }, async () => {
    const client = demoAccount('Client with a card');
    const { find, remove } = backend();
    const before = new Date().toISOString();
    const booked = [];
    await inBrowser(async (browser, seen) => {
      const page = await signedInPage(browser, phone, seen, client);
      await screenshot(page, `booking-1-events-${name}`);

      await searchAddress(page, phone, name, CITY_HALL, 2);
      await waitForText(page, (t) => t.includes('Los Angeles, CA 90012'), 'the address found');
      // The map, faded in where its control stands, centred on the marker.
      await page.waitForFunction(() => {
        const map = document.querySelector('.map');
        return map && map.style.display === 'block' && Number(map.style.opacity) === 1;
      }, { timeout: 10000, polling: 100 });
      await sleep(400);  // the centre eases there
      await assertStandsAt(page, phone, '.map', await mapTop(page, phone), 280);
      const shown = await page.$eval('.map', (e) => ({ center: e.dataset.center, markers: JSON.parse(e.dataset.markers),
                                                       label: e.getAttribute('aria-label') }));
      assert.strictEqual(shown.markers.length, 1, 'one marker');
      const [marker] = shown.markers;
      assert.strictEqual(marker.title, 'Address');
      assert.match(marker.text, /Los Angeles, CA 90012/);
      assert.ok(Math.abs(marker.lat - 34.05) < 0.05 && Math.abs(marker.lon + 118.24) < 0.05, JSON.stringify(marker));
      const [lat, lon] = shown.center.split(',').map(Number);
      assert.ok(Math.abs(lat - marker.lat) < 1e-5 && Math.abs(lon - marker.lon) < 1e-5, `centred on it: ${shown.center}`);
      assert.match(shown.label, /^Map: Address, .*Los Angeles, CA 90012/);
      await screenshot(page, `booking-3-map-marker-${name}`);

      await tapId(page, 'done');
      await settleOn(page, 'addevent', 10000);
      await waitForText(page, (t) => t.includes('Los Angeles, CA 90012'), 'the address on the new event');
      // The map goes with its screen.
      await page.waitForFunction(() => !document.querySelector('.map'), { timeout: 5000, polling: 100 });

      // Two agents: a finger on the slider's track left of its middle.
      const slider = await middleOf(page, 'agentsSlider');
      await page.touchscreen.tap(slider.x - unitsToPx(phone, 108), slider.y);
      await screenshot(page, `booking-4-agents-${name}`);

      // A day far enough ahead, four hours.
      await pickDay(page, phone, `booking-5-date-${name}`);

      // The options, then the order screen's PLACE ORDER at the foot of its list.
      await tapId(page, 'setOptions');
      await settleOn(page, 'eventsetup', 30000);
      await tapId(page, 'cprYes');
      await screenshot(page, `booking-6-options-${name}`);
      for (let i = 0; i < 8; ++i) {
        const order = await middleOf(page, 'placeOrder');
        if (order.y > 0 && order.y < phone.height - 40) break;
        // A finger on the list's right, clear of its buttons, pushes it up.
        const list = await middleOf(page, 'eventDetails');
        await drag(page, { x: phone.width * 0.85, y: list.y + unitsToPx(phone, 40) }, 0, -phone.height / 3);
        await sleep(500);
      }
      await sleep(800);  // the list comes to rest
      await screenshot(page, `booking-7-order-${name}`);
      await tapId(page, 'placeOrder');
      await settleOn(page, 'showevents', 60000);
      await waitForText(page, (t) => t.includes('Los Angeles, CA 90012'), 'the booked event among the events');
      await screenshot(page, `booking-8-booked-${name}`);

      // The backend holds the order as placed, and offers it to guards.
      const [user] = (await find('_User', { username: client.username })).results;
      const events = (await find('ClientEvent', {
        client: { __type: 'Pointer', className: '_User', objectId: user.objectId },
        createdAt: { $gt: { __type: 'Date', iso: before } },
      }, '&order=-createdAt')).results;
      assert.strictEqual(events.length, 1, 'one new event');
      const [event] = events;
      booked.push(event.objectId);
      assert.strictEqual(event.numGuards, 2);
      assert.strictEqual(event.eventLength, 4);
      assert.strictEqual(event.CPR, 'Yes');
      assert.match(event.address || JSON.stringify(event), /200 N Spring St|Los Angeles/);
      assert.ok(new Date(event.eventDate.iso) > new Date(Date.now() + 6 * 3600 * 1000),
                `far enough ahead: ${event.eventDate.iso}`);
      const offered = { event: { __type: 'Pointer', className: 'ClientEvent', objectId: event.objectId } };
      let offers = [];
      for (let i = 0; i < 40 && offers.length === 0; ++i) {
        offers = (await find('JobOffer', offered)).results;
        if (offers.length === 0) await sleep(500);
      }
      assert.ok(offers.length >= 1, 'the job is offered to the guards nearby');
    }, {
      // The demo Client's list stays as it was for the next run: the event
      // this run booked goes again, with its offers.
      after: async () => {
        for (const id of booked) {
          const event = { __type: 'Pointer', className: 'ClientEvent', objectId: id };
          for (const offer of (await find('JobOffer', { event })).results) await remove('JobOffer', offer.objectId);
          await remove('ClientEvent', id);
        }
      },
    });
  });
}


for (const phone of phones) {
  const name = phoneName(phone);
  test(`on a ${name} phone the map pans under a finger and zooms under two, and the service-area page stands where its view does`,
       { timeout: 240000 }, async () => {
    await inBrowser(async (browser, seen) => {
      const page = await signedInPage(browser, phone, seen, demoAccount('Client without a card'));
      await searchAddress(page, phone, name, CITY_HALL, 'map');
      await waitForText(page, (t) => t.includes('Los Angeles, CA 90012'), 'the address found');
      await page.waitForFunction(() => Number((document.querySelector('.map') || { style: {} }).style.opacity) === 1,
                                 { timeout: 10000, polling: 100 });
      await sleep(400);
      await assertStandsAt(page, phone, '.map', await mapTop(page, phone), 280);
      const state = () => page.$eval('.map', (e) => ({ center: e.dataset.center.split(',').map(Number),
                                                      zoom: Number(e.dataset.zoom) }));
      const start = await state();
      const box = await pageBox(page, '.map');
      const middle = { x: box.x + box.width / 2, y: box.y + box.height / 2 };

      // A finger dragged right and down shows what lies west and north.
      await drag(page, middle, 60, 40);
      const panned = await state();
      assert.ok(panned.center[1] < start.center[1] - 1e-4, `west: ${panned.center} from ${start.center}`);
      assert.ok(panned.center[0] > start.center[0] + 1e-4, `north: ${panned.center} from ${start.center}`);
      assert.strictEqual(panned.zoom, start.zoom, 'one finger does not zoom');

      // Two fingers apart zoom in, together zoom out.
      const pinch = async (from, to) => {
        const a = await page.touchscreen.touchStart(middle.x - from, middle.y);
        const b = await page.touchscreen.touchStart(middle.x + from, middle.y);
        for (let i = 1; i <= 10; ++i) {
          const d = from + (to - from) * i / 10;
          await a.move(middle.x - d, middle.y);
          await b.move(middle.x + d, middle.y);
          await sleep(30);
        }
        await a.end();
        await b.end();
        return state();
      };
      const zoomedIn = await pinch(30, 90);
      assert.ok(zoomedIn.zoom > panned.zoom + 1, `in: ${zoomedIn.zoom} from ${panned.zoom}`);
      const zoomedOut = await pinch(90, 30);
      assert.ok(zoomedOut.zoom < zoomedIn.zoom - 1, `out: ${zoomedOut.zoom} from ${zoomedIn.zoom}`);
      // The page itself neither scrolled nor zoomed.
      assert.deepStrictEqual(await page.evaluate(() => [window.scrollX, window.scrollY, window.visualViewport.scale]),
                             [0, 0, 1]);
      await screenshot(page, `map-moved-${name}`);

      // An address outside the service area: its page, in the web view where
      // the view stands, with the area drawn by the maps library the backend
      // serves, from the app's own origin.
      await tapId(page, 'done');
      await settleOn(page, 'addevent', 10000);
      await page.waitForFunction(() => !document.querySelector('.map'), { timeout: 5000, polling: 100 });
      await tapId(page, 'addressBox');
      await waitForText(page, (t) => t === 'Please enter your Address', 'the address search again');
      const field = await onlyShownField(page);
      await field.evaluate((e) => { e.focus(); e.select(); });
      await page.keyboard.type('Las Vegas, NV 89101');
      await page.keyboard.press('Enter');
      await waitForText(page, (t) => t.includes('Las Vegas'), 'the address outside the area');
      await tapId(page, 'done');
      await settleOn(page, 'addevent', 10000);
      await waitForText(page, (t) => t.includes('Las Vegas'), 'the address outside the area on the new event');
      await pickDay(page, phone);
      await tapId(page, 'setOptions');
      await page.waitForFunction(() => {
        const view = document.querySelector('.web-view');
        return view && view.style.display === 'block';
      }, { timeout: 20000, polling: 100 });
      await waitForText(page, (t) => t.startsWith('Your Address for the Event is outside our current serviceable area'),
                        'the outside-area screen');
      await sleep(800);  // the overlay slides up
      // The page stands 50 units under the middle of the notice above it.
      const notice = await textMiddle(page, (t) => t.startsWith('Your Address for the Event is outside'));
      await assertStandsAt(page, phone, '.web-view iframe', notice.y + unitsToPx(phone, 50), 280);
      await assertStandsAt(page, phone, '.web-view', notice.y + unitsToPx(phone, 50), 280);
      const frame = await (await page.$('.web-view iframe')).contentFrame();
      await frame.waitForFunction(() => {
        const canvas = document.querySelector('#map_canvas canvas');
        return canvas && canvas.width > 0;
      }, { timeout: 15000, polling: 200 });
      const sandbox = await page.$eval('.web-view iframe', (e) => e.getAttribute('sandbox'));
      assert.strictEqual(sandbox, 'allow-scripts', 'the page cannot reach the app');
      await screenshot(page, `service-area-${name}`);
    });
  });
}
