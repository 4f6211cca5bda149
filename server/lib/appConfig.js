'use strict';
// The configuration parameters the backend's settings give the app, written
// at every start and only when they differ, so a changed setting takes
// effect at the next start:
// - "mapsLibraryUrl", "mapsApiKey": where the app loads the maps library
//   from and its key (an empty address leaves the app on the real library);
// - "cardPublishableKey", "cardTokensUrl": the card processor's publishable
//   key and tokenisation endpoint, for the app to tokenise a card itself;
// - "cancellationPolicy": the cancellation rule in one paragraph, as the
//   cancel alert and the order mail say it (lib/policies/cancellation.json);
// - "webPushKey": the public VAPID key a browser subscribes to pushes with
//   (lib/webPush.js), empty without one.
// Never a secret: every parameter here is read by anyone with the app's key.
const { tokenisationConfig } = require('./cards');
const cancellation = require('./policies/cancellation.json');

function appConfigParams(settings) {
  return {
    mapsLibraryUrl: settings.MAPS_LIBRARY_URL || '',
    mapsApiKey: settings.MAPS_API_KEY || '',
    ...tokenisationConfig(settings),
    cancellationPolicy: cancellation.summary,
    webPushKey: settings.WEB_PUSH_PUBLIC_KEY || '',
  };
}

async function applyAppConfig(api, settings, log = () => {}) {
  const wanted = appConfigParams(settings);
  const { params = {} } = await api.request('GET', '/config', { master: true });
  const changed = Object.fromEntries(Object.entries(wanted).filter(([key, value]) => params[key] !== value));
  if (!Object.keys(changed).length) return;
  await api.request('PUT', '/config', { master: true, body: { params: changed } });
  log(`app configuration: maps library ${wanted.mapsLibraryUrl || 'the real library'}, card tokens at ${wanted.cardTokensUrl}`);
}

module.exports = { applyAppConfig, appConfigParams };
