'use strict';
// A small client of the server's REST API, for the scripts and the tests.

class ParseRestError extends Error {
  constructor(status, body) {
    const text = body && typeof body === 'object' ? body.error : body;
    super(`HTTP ${status}: ${typeof text === 'string' ? text : JSON.stringify(body)}`);
    this.status = status;
    this.body = body;
    this.code = body && typeof body === 'object' ? body.code : undefined;
  }
}

class RestClient {
  // settings: the values of settings.env
  constructor(settings) {
    this.serverURL = settings.PARSE_SERVER_URL.replace(/\/$/, '');
    this.appId = settings.PARSE_APP_ID;
    this.restKey = settings.PARSE_REST_KEY;
    this.masterKey = settings.PARSE_MASTER_KEY;
  }

  headers({ sessionToken, master, contentType = 'application/json' } = {}) {
    const headers = { 'X-Parse-Application-Id': this.appId };
    if (master) headers['X-Parse-Master-Key'] = this.masterKey;
    else headers['X-Parse-REST-API-Key'] = this.restKey;
    if (sessionToken) headers['X-Parse-Session-Token'] = sessionToken;
    if (contentType) headers['Content-Type'] = contentType;
    return headers;
  }

  // Answers { status, body } whatever the status.
  async raw(method, path, { body, sessionToken, master, contentType } = {}) {
    const isBinary = Buffer.isBuffer(body);
    const response = await fetch(this.serverURL + path, {
      method,
      headers: this.headers({ sessionToken, master, contentType: isBinary ? contentType : 'application/json' }),
      body: body === undefined ? undefined : (isBinary ? body : JSON.stringify(body)),
    });
    const text = await response.text();
    let parsed = text;
    try {
      parsed = text ? JSON.parse(text) : null;
    } catch {
      // not JSON: keep the text
    }
    return { status: response.status, body: parsed };
  }

  // Answers the body of a 2xx answer, else throws a ParseRestError.
  async request(method, path, options) {
    const { status, body } = await this.raw(method, path, options);
    if (status < 200 || status >= 300) throw new ParseRestError(status, body);
    return body;
  }

  async call(name, params = {}, options = {}) {
    const body = await this.request('POST', `/functions/${name}`, { ...options, body: params });
    return body.result;
  }

  callRaw(name, params = {}, options = {}) {
    return this.raw('POST', `/functions/${name}`, { ...options, body: params });
  }

  login(username, password) {
    return this.request('POST', '/login', { body: { username, password } });
  }
}

function pointer(className, objectId) {
  return { __type: 'Pointer', className, objectId };
}

function geoPoint(latitude, longitude) {
  return { __type: 'GeoPoint', latitude, longitude };
}

function date(value) {
  return { __type: 'Date', iso: new Date(value).toISOString() };
}

module.exports = { RestClient, ParseRestError, pointer, geoPoint, date };
