// The camera on a phone: a Guard's document row opens the page's image input
// (a phone's camera, a file chooser here); closing it without a picture
// changes nothing and the row opens it again; a picture chosen is cut to
// the document's frame (80 % of the screen's width by 60 % of its height)
// at the screen's full pixel resolution, kept in the documents as a JPEG,
// uploaded, and shown in the row's thumbnail.
//   WEB_APP_URL=http://127.0.0.1:PORT/app/ node --test
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { phones, phoneName, settleOn, tapId, demoAccount, screenshot, inBrowser, startOn } = require('./phone');

const kStored = '/documents/profilepic.jpg';

// Two colours of picture: the one chosen is not what the row shows already
// (a photo on file from an earlier run).
const colours = [[255, 0, 0], [0, 0, 255]];
const isColour = (rgb, colour) => Array.isArray(rgb) && rgb.every((v, i) => Math.abs(v - colour[i]) < 70);

// A landscape picture all of one colour: the stored photo is turned to
// portrait, and its colour shows where it landed.
// Made in the app's page (another page would hide it, and the app with it).
async function picture(page, colour, file) {
  const data = await page.evaluate((rgb) => {
    const canvas = document.createElement('canvas');
    canvas.width = 640;
    canvas.height = 480;
    const ctx = canvas.getContext('2d');
    ctx.fillStyle = `rgb(${rgb.join(',')})`;
    ctx.fillRect(0, 0, 640, 480);
    return canvas.toDataURL('image/png');
  }, colour);
  fs.writeFileSync(file, Buffer.from(data.split(',')[1], 'base64'));
}

// The size and middle colour of the JPEG the app kept; null while none.
function storedPhoto(page) {
  return page.evaluate(async (file) => {
    let bytes;
    try {
      bytes = Module.FS.readFile(file);
    } catch (e) {
      return null;
    }
    const bitmap = await createImageBitmap(new Blob([bytes], { type: 'image/jpeg' }));
    const canvas = document.createElement('canvas');
    canvas.width = bitmap.width;
    canvas.height = bitmap.height;
    const ctx = canvas.getContext('2d');
    ctx.drawImage(bitmap, 0, 0);
    const [r, g, b] = ctx.getImageData(bitmap.width >> 1, bitmap.height >> 1, 1, 1).data;
    const jpeg = bytes[0] === 0xff && bytes[1] === 0xd8;
    return { width: bitmap.width, height: bitmap.height, jpeg, middle: [r, g, b] };
  }, kStored);
}

// The colour of the screen at the middle of the shown object of that id.
function colourAt(page, id) {
  return page.evaluate((name) => {
    const at = window.guardappDev.find(name);
    if (!at) return null;
    const ratio = window.devicePixelRatio || 1;
    const ctx = document.getElementById('screen').getContext('2d');
    return [...ctx.getImageData(Math.round(at.x * ratio), Math.round(at.y * ratio), 1, 1).data].slice(0, 3);
  }, id);
}

for (const phone of phones) {
  const name = phoneName(phone);
  test(`on a ${name} phone a Guard's photo goes through the image input to its documents`,
       { timeout: 240000 }, async () => {
    const guard = demoAccount('Approved Guard');
    const file = path.join(fs.mkdtempSync(path.join(os.tmpdir(), 'camera-')), 'picture.png');
    await inBrowser(async (browser, seen) => {
      const page = await startOn(browser, phone, seen);
      assert.ok(await page.evaluate((u, p) => window.guardappDev.signIn(u, p), guard.username, guard.password));
      await settleOn(page, 'showjobs', 60000);
      await tapId(page, 'menu');
      await settleOn(page, 'showjobs', 5000);  // the drawer has opened
      await tapId(page, '6');  // DOCUMENTS, below EARNINGS
      await settleOn(page, 'documents2', 20000);
      // A photo on file is downloaded into the documents as the screen opens.
      await new Promise((resolve) => setTimeout(resolve, 2000));
      const keptBefore = await storedPhoto(page);
      const before = await colourAt(page, 'profile-thumbnail');
      const colour = colours.find((c) => !isColour(before, c) && !(keptBefore && isColour(keptBefore.middle, c)));
      await picture(page, colour, file);

      // The input is an image input that asks for the camera.
      let chooser = page.waitForFileChooser({ timeout: 10000 });
      await tapId(page, 'profile');
      let opened = await chooser;
      assert.deepStrictEqual(await page.evaluate(() => {
        const input = document.querySelector('input[type=file]');
        return { accept: input.accept, capture: input.hasAttribute('capture') };
      }), { accept: 'image/*', capture: true });
      // Closed without a picture: nothing changes, and the row opens the
      // camera again.
      await opened.cancel();
      await new Promise((resolve) => setTimeout(resolve, 500));
      assert.deepStrictEqual(await storedPhoto(page), keptBefore, 'nothing kept when the camera was closed');
      chooser = page.waitForFileChooser({ timeout: 10000 });
      await tapId(page, 'profile');
      opened = await chooser;
      await opened.accept([file]);

      let stored = null;
      const kept = Date.now() + 20000;
      while (Date.now() < kept && !(stored && isColour(stored.middle, colour))) {
        await new Promise((resolve) => setTimeout(resolve, 200));
        stored = await storedPhoto(page);
      }
      assert.ok(stored, 'a photo is kept');
      assert.ok(stored.jpeg, 'kept as a JPEG');
      // The frame at the screen's own pixels: 80 % of its width by 60 % of
      // its height.
      const pixels = { width: phone.width * phone.deviceScaleFactor, height: phone.height * phone.deviceScaleFactor };
      assert.ok(Math.abs(stored.width - 0.8 * pixels.width) <= 3, `width ${stored.width} of ${pixels.width}`);
      assert.ok(Math.abs(stored.height - 0.6 * pixels.height) <= 3, `height ${stored.height} of ${pixels.height}`);
      assert.ok(isColour(stored.middle, colour), `the picture fills the frame: ${stored.middle}`);

      // Uploaded, and shown in the row.
      await page.waitForFunction(() => window.guardappDev.scene() === 'documents2', { timeout: 5000 });
      const deadline = Date.now() + 30000;
      let after = null;
      while (Date.now() < deadline && !(seen.some((line) => /^uploaded \d+ bytes/.test(line)) && isColour(after, colour))) {
        await new Promise((resolve) => setTimeout(resolve, 200));
        after = await colourAt(page, 'profile-thumbnail');
      }
      assert.ok(isColour(after, colour), `the thumbnail shows the photo: ${before} then ${after}`);
      assert.ok(!seen.some((line) => /upload failed/.test(line)), 'the upload went through');
      await settleOn(page, 'documents2', 10000);
      await screenshot(page, `documents-photo-${name}`);
    }, { after: () => fs.rmSync(path.dirname(file), { recursive: true, force: true }) });
  });
}
