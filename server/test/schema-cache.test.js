'use strict';
// Every server process sees a class made through another one, since each
// keeps the classes in a cache of its own.
const { describe, it, after } = require('node:test');
const assert = require('node:assert/strict');
const h = require('../testing/helpers');

after(h.cleanup);

describe('classes across server processes', () => {
  it('a class made on one process is read by a Client on every other within a second', async (t) => {
    if (h.processApis.length < 2) t.skip('one server process');
    const client = await h.makeClient('schema', { card: false });
    const className = `SchemaAcross${process.pid}`;
    // Every process has looked the class up (and cached the classes) before it exists.
    for (let n = 0; n < h.processApis.length; n += 1) {
      const before = await h.processApis[n].raw('GET', `/classes/${className}`, { sessionToken: client.sessionToken });
      assert.notEqual(before.status, 200, `process ${n} before the class exists`);
    }
    const made = await h.processApis[0].raw('POST', `/classes/${className}`, { master: true, body: { n: 1 } });
    assert.equal(made.status, 201, JSON.stringify(made.body));
    try {
      for (let n = 1; n < h.processApis.length; n += 1) {
        const deadline = Date.now() + 1000;
        let answer;
        do {
          answer = await h.processApis[n].raw('GET', `/classes/${className}`, { sessionToken: client.sessionToken });
          if (answer.status === 200) break;
          await new Promise((resolve) => setTimeout(resolve, 50));
        } while (Date.now() < deadline);
        assert.equal(answer.status, 200, `process ${n}: ${JSON.stringify(answer.body)}`);
        assert.equal(answer.body.results.length, 1);
      }
    } finally {
      await h.processApis[0].raw('DELETE', `/classes/${className}/${made.body.objectId}`, { master: true });
      await h.processApis[0].raw('DELETE', `/schemas/${className}`, { master: true });
    }
  });
});
