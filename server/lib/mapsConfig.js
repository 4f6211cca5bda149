'use strict';
// The maps library's address and key, settings of the backend, reach the
// app as the configuration parameters "mapsLibraryUrl" and "mapsApiKey".
// Written at every start, and only when they differ, so a changed setting
// takes effect at the next start. An empty address leaves the app on the
// real library.

function mapsParams(settings) {
  return { mapsLibraryUrl: settings.MAPS_LIBRARY_URL || '', mapsApiKey: settings.MAPS_API_KEY || '' };
}

async function applyMapsConfig(api, settings, log = () => {}) {
  const wanted = mapsParams(settings);
  const { params = {} } = await api.request('GET', '/config', { master: true });
  const changed = Object.fromEntries(Object.entries(wanted).filter(([key, value]) => params[key] !== value));
  if (!Object.keys(changed).length) return;
  await api.request('PUT', '/config', { master: true, body: { params: changed } });
  log(`maps library: ${wanted.mapsLibraryUrl || 'the real library'}`);
}

module.exports = { applyMapsConfig, mapsParams };
