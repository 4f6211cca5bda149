// The camera, screen capture and the pictures the app wrote itself, on the
// browser side of the web device (linked with --js-library beside
// browser_library.js; declared for C++ in browser_camera_calls.hpp).
//
// The camera is an <input type=file accept="image/*" capture>: a phone opens
// its camera, a desktop browser a file chooser. The picture chosen is turned
// upright, scaled to at most kLongestSide pixels on its longer side and
// written as a JPEG into the app's file system; nothing chosen (the chooser
// closed) answers "no photo".
mergeInto(LibraryManager.library, {
  $camera__deps: ['$browser'],
  $camera: {
    kLongestSide: 2048,
    kQuality: 0.9,
    input: null,
    waiting: 0,      // the request id the open chooser answers, 0 for none
    pictures: {},    // path -> {url, stamp} of the app's own files as images
    capture: null,   // {canvas} while an area is drawn for a capture

    // The hidden input, made once and reused.
    chooser: function() {
      if (camera.input) return camera.input;
      var input = document.createElement('input');
      input.type = 'file';
      input.accept = 'image/*';
      input.setAttribute('capture', 'environment');
      input.id = 'camera';
      input.style.display = 'none';
      input.addEventListener('change', function() {
        var file = input.files && input.files[0];
        input.value = '';
        camera.chosen(file || null);
      });
      // Closing the chooser without a picture (browsers that tell).
      input.addEventListener('cancel', function() { camera.chosen(null); });
      document.body.appendChild(input);
      camera.input = input;
      return input;
    },

    answer: function(id, width, height) {
      if (id === 0) return;
      _web_camera_done(id, width, height);
      _web_wake();
    },

    chosen: function(file) {
      var id = camera.waiting;
      camera.waiting = 0;
      if (id === 0) return;
      if (!file) return camera.answer(id, 0, 0);
      var destination = camera.destination;
      camera.scaled(file).then(function(picture) {
        Module.FS.writeFile(destination, picture.bytes);
        camera.answer(id, picture.width, picture.height);
      }).catch(function(error) {
        console.log('camera: the picture could not be read (' + error + ')');
        camera.answer(id, 0, 0);
      });
    },

    // The picture upright and no larger than kLongestSide, as JPEG bytes.
    scaled: function(file) {
      return createImageBitmap(file, { imageOrientation: 'from-image' }).then(function(bitmap) {
        var scale = Math.min(1, camera.kLongestSide / Math.max(bitmap.width, bitmap.height));
        var width = Math.max(1, Math.round(bitmap.width * scale));
        var height = Math.max(1, Math.round(bitmap.height * scale));
        var canvas = document.createElement('canvas');
        canvas.width = width;
        canvas.height = height;
        var ctx = canvas.getContext('2d');
        ctx.fillStyle = '#fff';  // a picture with transparency on white, as JPEG has none
        ctx.fillRect(0, 0, width, height);
        ctx.drawImage(bitmap, 0, 0, width, height);
        if (bitmap.close) bitmap.close();
        return camera.jpeg(canvas, camera.kQuality).then(function(bytes) {
          return { bytes: bytes, width: width, height: height };
        });
      });
    },

    jpeg: function(canvas, quality) {
      return new Promise(function(resolve, reject) {
        canvas.toBlob(function(blob) {
          if (!blob) return reject(new Error('no JPEG made'));
          blob.arrayBuffer().then(function(buffer) { resolve(new Uint8Array(buffer)); }, reject);
        }, 'image/jpeg', quality);
      });
    },

    // Whether a picture the screen draws is still on its way.
    anyLoading: function() {
      for (var url in browser.images) {
        if (browser.images[url].state === 'loading') return true;
      }
      return false;
    },
  },

  // Opens the camera for request `id`; the answer comes through
  // web_camera_done(id, width, height), 0 x 0 for no photo. A second
  // request while one is open answers "no photo" at once, as the desktop's
  // camera does.
  web_camera_take__deps: ['$camera'],
  web_camera_take: function(id, destinationPtr) {
    if (camera.waiting !== 0) {
      setTimeout(function() { camera.answer(id, 0, 0); }, 0);
      return;
    }
    camera.waiting = id;
    camera.destination = UTF8ToString(destinationPtr);
    camera.chooser().click();
  },

  // An image address for a file the app wrote (a photo, a download): a
  // blob: address, made again when the file changed. "" when there is no
  // such file.
  web_local_picture_url__deps: ['$camera', '$browser'],
  web_local_picture_url: function(pathPtr) {
    var path = UTF8ToString(pathPtr);
    var stat;
    try {
      stat = Module.FS.stat(path);
    } catch (e) {
      return browser.heap('');
    }
    var stamp = stat.mtime.getTime() + ':' + stat.size;
    var known = camera.pictures[path];
    if (known && known.stamp === stamp) return browser.heap(known.url);
    if (known) {
      URL.revokeObjectURL(known.url);
      delete browser.images[known.url];
    }
    var bytes = Module.FS.readFile(path);
    var url = URL.createObjectURL(new Blob([bytes]));
    camera.pictures[path] = { url: url, stamp: stamp };
    return browser.heap(url);
  },

  // A capture: the drawing calls between begin and end land on a canvas of
  // its own, `width` x `height` device pixels.
  web_capture_begin__deps: ['$camera', '$browser'],
  web_capture_begin: function(width, height) {
    var canvas = document.createElement('canvas');
    canvas.width = Math.max(1, width);
    canvas.height = Math.max(1, height);
    var ctx = canvas.getContext('2d');
    ctx.fillStyle = browser.pageColour();
    ctx.fillRect(0, 0, canvas.width, canvas.height);
    camera.capture = { canvas: canvas, saved: browser.contexts, layers: browser.layers };
    browser.contexts = [ctx];
    browser.layers = [];
  },
  // 1 while a picture the capture drew is still loading (it is then put
  // aside, web_capture_cancel, and drawn again a moment later), else 0.
  web_capture_loading__deps: ['$camera'],
  web_capture_loading: function() { return camera.anyLoading() ? 1 : 0; },
  web_capture_cancel__deps: ['$camera', '$browser'],
  web_capture_cancel: function() {
    if (!camera.capture) return;
    browser.contexts = camera.capture.saved;
    browser.layers = camera.capture.layers;
    camera.capture = null;
  },
  // Writes the drawn capture at `destination` as a JPEG of that quality
  // (0 to 1); the answer is web_capture_done(id, ok).
  web_capture_save__deps: ['$camera', '$browser'],
  web_capture_save: function(id, destinationPtr, quality) {
    if (!camera.capture) return _web_capture_done(id, 0);
    var canvas = camera.capture.canvas;
    browser.contexts = camera.capture.saved;
    browser.layers = camera.capture.layers;
    camera.capture = null;
    var destination = UTF8ToString(destinationPtr);
    camera.jpeg(canvas, quality).then(function(bytes) {
      Module.FS.writeFile(destination, bytes);
      _web_capture_done(id, 1);
      _web_wake();
    }).catch(function(error) {
      console.log('capture: not written (' + error + ')');
      _web_capture_done(id, 0);
      _web_wake();
    });
  },
});
