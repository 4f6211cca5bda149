// The screen as a screen reader gets it: the browser's accessibility tree
// names the welcome menu's buttons and the sign-in screen's title, texts
// and fields, and activating a button there (a screen reader's double tap is
// a click) presses it.
//   WEB_APP_URL=http://127.0.0.1:PORT/app/ node --test
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const { phones, settleOn, inBrowser, startOn } = require('./phone');

// Every node of the tree, depth first.
function nodesOf(tree) {
  const all = [];
  const walk = (node) => {
    if (!node) return;
    all.push(node);
    (node.children || []).forEach(walk);
  };
  walk(tree);
  return all;
}

function named(nodes, role) {
  return nodes.filter((node) => node.role === role).map((node) => node.name);
}

test('the accessibility tree names the menu\'s buttons and the sign-in screen\'s texts and fields',
     { timeout: 150000 }, async () => {
  await inBrowser(async (browser, seen) => {
    const page = await startOn(browser, phones[0], seen);
    await page.waitForFunction(() => document.querySelectorAll('#page-mirror button').length >= 3,
                               { timeout: 10000, polling: 100 });
    const menu = nodesOf(await page.accessibility.snapshot());
    assert.deepStrictEqual(named(menu, 'button'), ['Sign in', 'Signup client', 'Signup guard'],
                           'the buttons from the top down');

    // A screen reader presses SIGN IN.
    await page.evaluate(() => {
      [...document.querySelectorAll('#page-mirror button')].find((b) => b.textContent === 'Sign in').click();
    });
    await settleOn(page, 'signin', 15000);
    await page.waitForFunction(() => [...document.querySelectorAll('#page-mirror .mirrored')]
      .some((e) => e.textContent === 'Please enter your email and password'), { timeout: 10000, polling: 100 });
    const signIn = nodesOf(await page.accessibility.snapshot());
    assert.deepStrictEqual(named(signIn, 'heading'), ['SIGN IN'], 'the spaced-out title reads as its words');
    assert.deepStrictEqual(named(signIn, 'textbox'), ['Email Address', 'Password']);
    assert.ok(signIn.some((node) => node.name === 'Please enter your email and password'),
              'the prompt is read');
    for (const button of ['Cancel', 'Done', 'Forgot']) {
      assert.ok(named(signIn, 'button').includes(button), `the ${button} button is read`);
    }
  });
});
