// The browser side of the web device, linked into guardapp.js with
// --js-library. Each function is called from C++ (declared in
// browser_calls.hpp); what the browser answers later comes back through the
// device's exported entry points (web_device.cpp, fetch_http_client.cpp,
// web_native_ui.cpp).
mergeInto(LibraryManager.library, {
  $browser__postset: 'browser.init();',
  $browser: {
    canvas: null,
    contexts: [],  // the screen's context, then one per mask layer open
    layers: [],    // {canvas, x, y} of the open mask layers
    images: {},    // url -> {image, state: 'loading' | 'ready' | 'failed'}
    masks: {},     // url -> a canvas whose alpha is the mask's luminance
    requests: {},  // request id -> AbortController
    overlay: null,
    init: function() {},
    ctx: function() { return browser.contexts[browser.contexts.length - 1]; },
    colour: function(r, g, b, a) {
      var unit = function(v) { return Math.max(0, Math.min(1, v)); };
      return 'rgba(' + Math.round(unit(r) * 255) + ',' + Math.round(unit(g) * 255) + ',' +
             Math.round(unit(b) * 255) + ',' + unit(a) + ')';
    },
    image: function(url) {
      var found = browser.images[url];
      if (found) return found;
      found = { image: new Image(), state: 'loading' };
      found.image.onload = function() { found.state = 'ready'; _web_wake(); };
      found.image.onerror = function() { found.state = 'failed'; _web_wake(); };
      found.image.src = url;
      browser.images[url] = found;
      return found;
    },
    placeholder: function(ctx, x, y, w, h) {
      ctx.fillStyle = 'rgba(255,0,160,0.43)';
      ctx.fillRect(x, y, w, h);
      ctx.strokeStyle = 'rgba(255,0,160,0.86)';
      ctx.lineWidth = 1;
      ctx.beginPath();
      ctx.moveTo(x, y); ctx.lineTo(x + w, y + h);
      ctx.moveTo(x + w, y); ctx.lineTo(x, y + h);
      ctx.stroke();
    },
    fontText: function(font) { return '100px "' + font + '", sans-serif'; },
    measureContext: null,
    measurer: function() {
      if (!browser.measureContext) browser.measureContext = document.createElement('canvas').getContext('2d');
      return browser.measureContext;
    },
    // An address on the backend's own origin as its settings name it (the
    // machine's 127.0.0.1, in files' and settings' addresses the backend
    // hands out) moved to the page's origin, by which this browser reaches
    // the same backend (Module.backendOrigin, set by the page; none when
    // they are one).
    onPageOrigin: function(url) {
      var from = Module['backendOrigin'];
      if (!from || url.indexOf(from + '/') !== 0) return url;
      return window.location.origin + url.slice(from.length);
    },
    // What lies outside the app's art (a tall phone shows more than its
    // backgrounds cover) is the page's own background colour, the app's
    // dark blue (index.html), never a black band.
    pageColourText: null,
    pageColour: function() {
      if (!browser.pageColourText) {
        var colour = getComputedStyle(document.body).backgroundColor;
        browser.pageColourText = colour && colour !== 'rgba(0, 0, 0, 0)' ? colour : '#000';
      }
      return browser.pageColourText;
    },
    heap: function(text) {
      var length = lengthBytesUTF8(text) + 1;
      var at = _malloc(length);
      stringToUTF8(text, at, length);
      return at;
    },
  },

  // --- The screen -----------------------------------------------------------
  web_screen_begin__deps: ['$browser'],
  web_screen_begin: function() {
    var canvas = browser.canvas || (browser.canvas = document.getElementById('screen'));
    var ratio = window.devicePixelRatio || 1;
    var width = Math.round(canvas.clientWidth * ratio);
    var height = Math.round(canvas.clientHeight * ratio);
    if (canvas.width !== width) canvas.width = width;
    if (canvas.height !== height) canvas.height = height;
    var ctx = canvas.getContext('2d');
    browser.contexts = [ctx];
    browser.layers = [];
    ctx.setTransform(1, 0, 0, 1, 0, 0);
    ctx.globalAlpha = 1;
    ctx.fillStyle = browser.pageColour();
    ctx.fillRect(0, 0, width, height);
  },
  web_screen_width__deps: ['$browser'],
  web_screen_width: function() {
    var canvas = document.getElementById('screen');
    return Math.round(canvas.clientWidth * (window.devicePixelRatio || 1));
  },
  web_screen_height: function() {
    var canvas = document.getElementById('screen');
    return Math.round(canvas.clientHeight * (window.devicePixelRatio || 1));
  },

  // --- Drawing ---------------------------------------------------------------
  web_draw_rect__deps: ['$browser'],
  web_draw_rect: function(a, b, c, d, e, f, alpha, x, y, w, h, fr, fg, fb, fa, sr, sg, sb, sa, strokeWidth) {
    var ctx = browser.ctx();
    ctx.setTransform(a, b, c, d, e, f);
    ctx.globalAlpha = alpha;
    ctx.fillStyle = browser.colour(fr, fg, fb, fa);
    ctx.fillRect(x, y, w, h);
    if (strokeWidth > 0) {
      ctx.strokeStyle = browser.colour(sr, sg, sb, sa);
      ctx.lineWidth = strokeWidth;
      ctx.lineJoin = 'miter';
      ctx.strokeRect(x, y, w, h);
    }
  },
  // The part (sx, sy, sw, sh) of the image at `url` over the box; the whole
  // image when sw is 0. Not loaded yet: nothing now, a new frame when it is.
  web_draw_image__deps: ['$browser'],
  web_draw_image: function(a, b, c, d, e, f, alpha, x, y, w, h, urlPtr, sx, sy, sw, sh) {
    var ctx = browser.ctx();
    ctx.setTransform(a, b, c, d, e, f);
    ctx.globalAlpha = alpha;
    var found = browser.image(UTF8ToString(urlPtr));
    if (found.state === 'loading') return;
    if (found.state === 'failed') return browser.placeholder(ctx, x, y, w, h);
    if (sw > 0) {
      ctx.drawImage(found.image, sx, sy, sw, sh, x, y, w, h);
    } else {
      ctx.drawImage(found.image, x, y, w, h);
    }
  },
  web_draw_placeholder__deps: ['$browser'],
  web_draw_placeholder: function(a, b, c, d, e, f, alpha, x, y, w, h) {
    var ctx = browser.ctx();
    ctx.setTransform(a, b, c, d, e, f);
    ctx.globalAlpha = alpha;
    browser.placeholder(ctx, x, y, w, h);
  },
  // One line of text at the reference size (100 px), its baseline at (x, y)
  // in the placed and scaled frame.
  web_draw_text_line__deps: ['$browser'],
  web_draw_text_line: function(a, b, c, d, e, f, alpha, fontPtr, r, g, bl, al, x, y, textPtr) {
    var ctx = browser.ctx();
    ctx.setTransform(a, b, c, d, e, f);
    ctx.globalAlpha = alpha;
    ctx.font = browser.fontText(UTF8ToString(fontPtr));
    ctx.textBaseline = 'alphabetic';
    ctx.textAlign = 'left';
    ctx.fillStyle = browser.colour(r, g, bl, al);
    ctx.fillText(UTF8ToString(textPtr), x, y);
  },
  web_push_clip__deps: ['$browser'],
  web_push_clip: function(a, b, c, d, e, f, x, y, w, h) {
    var ctx = browser.ctx();
    ctx.save();
    ctx.setTransform(a, b, c, d, e, f);
    ctx.beginPath();
    ctx.rect(x, y, w, h);
    ctx.clip();
  },
  web_pop_clip__deps: ['$browser'],
  web_pop_clip: function() { browser.ctx().restore(); },
  web_push_mask__deps: ['$browser'],
  web_push_mask: function(x, y, w, h) {
    var layer = document.createElement('canvas');
    layer.width = Math.max(1, w);
    layer.height = Math.max(1, h);
    browser.layers.push({ canvas: layer, x: x, y: y });
    browser.contexts.push(layer.getContext('2d'));
  },
  // Keeps of the layer what lies under the mask's white, then lays it down.
  web_pop_mask__deps: ['$browser'],
  web_pop_mask: function(urlPtr, a, b, c, d, e, f, mx, my, msx, msy) {
    if (browser.layers.length === 0) return;
    var ctx = browser.contexts.pop();
    var layer = browser.layers.pop();
    var url = UTF8ToString(urlPtr);
    var mask = browser.masks[url];
    if (!mask) {
      var found = browser.image(url);
      if (found.state !== 'ready') return;  // drawn once the mask is there
      var w = found.image.naturalWidth, h = found.image.naturalHeight;
      mask = document.createElement('canvas');
      mask.width = w; mask.height = h;
      var mctx = mask.getContext('2d');
      mctx.drawImage(found.image, 0, 0);
      var pixels = mctx.getImageData(0, 0, w, h);
      var p = pixels.data;
      for (var i = 0; i < p.length; i += 4) {
        var luminance = (p[i] * 0.299 + p[i + 1] * 0.587 + p[i + 2] * 0.114) * p[i + 3] / 255;
        p[i] = p[i + 1] = p[i + 2] = 255;
        p[i + 3] = Math.round(luminance);
      }
      mctx.putImageData(pixels, 0, 0);
      browser.masks[url] = mask;
    }
    ctx.save();
    ctx.globalCompositeOperation = 'destination-in';
    ctx.globalAlpha = 1;
    ctx.setTransform(a, b, c, d, e, f);
    ctx.translate(mx, my);
    ctx.scale(msx, msy);
    ctx.drawImage(mask, -mask.width / 2, -mask.height / 2);
    ctx.restore();
    var under = browser.ctx();
    under.save();
    under.setTransform(1, 0, 0, 1, 0, 0);
    under.globalAlpha = 1;
    under.drawImage(layer.canvas, layer.x, layer.y);
    under.restore();
  },

  // --- Text ------------------------------------------------------------------
  web_text_width__deps: ['$browser'],
  web_text_width: function(fontPtr, textPtr) {
    var ctx = browser.measurer();
    ctx.font = browser.fontText(UTF8ToString(fontPtr));
    return ctx.measureText(UTF8ToString(textPtr)).width;
  },
  // The font's ascent and descent at the reference size, into out[0], out[1].
  web_font_metrics__deps: ['$browser'],
  web_font_metrics: function(fontPtr, out) {
    var ctx = browser.measurer();
    ctx.font = browser.fontText(UTF8ToString(fontPtr));
    var m = ctx.measureText('Hg');
    var ascent = m.fontBoundingBoxAscent !== undefined ? m.fontBoundingBoxAscent : m.actualBoundingBoxAscent;
    var descent = m.fontBoundingBoxDescent !== undefined ? m.fontBoundingBoxDescent : m.actualBoundingBoxDescent;
    HEAPF64[out >> 3] = ascent;
    HEAPF64[(out >> 3) + 1] = descent;
  },

  // --- The calendar (the browser's own zone) ----------------------------------
  // Fields of an instant: year, month, day, hour, minute, second, weekday
  // (1 = Sunday), day of the year, daylight saving (1/0) into out[0..8].
  web_local_fields: function(epochSeconds, out) {
    var t = new Date(epochSeconds * 1000);
    var start = new Date(t.getFullYear(), 0, 1);
    var yearDay = Math.round((Date.UTC(t.getFullYear(), t.getMonth(), t.getDate()) -
                              Date.UTC(start.getFullYear(), 0, 1)) / 86400000) + 1;
    var jan = new Date(t.getFullYear(), 0, 1).getTimezoneOffset();
    var jul = new Date(t.getFullYear(), 6, 1).getTimezoneOffset();
    var fields = [t.getFullYear(), t.getMonth() + 1, t.getDate(), t.getHours(), t.getMinutes(),
                  t.getSeconds(), t.getDay() + 1, yearDay,
                  (jan !== jul && t.getTimezoneOffset() === Math.min(jan, jul)) ? 1 : 0];
    for (var i = 0; i < fields.length; ++i) HEAP32[(out >> 2) + i] = fields[i];
  },
  // A wall time to its instant: out-of-range fields roll over; an hour
  // skipped by a forward change is the instant the clocks jumped; an hour
  // seen twice is its first.
  web_from_local_fields: function(year, month, day, hour, minute, second) {
    var t = new Date(year, month - 1, 1, 0, 0, 0);
    t.setFullYear(year, month - 1, day);
    t.setHours(hour, minute, second, 0);
    var wanted = new Date(Date.UTC(year, month - 1, day, hour, minute, second));
    var got = t.getTime() - t.getTimezoneOffset() * 60000;
    if (got !== wanted.getTime()) {
      // In a gap: the first second whose offset is the one after it.
      var after = t.getTimezoneOffset();
      var low = t.getTime() - 4 * 3600000, high = t.getTime();
      while (high - low > 1000) {
        var mid = Math.floor((low + high) / 2000) * 1000;
        if (new Date(mid).getTimezoneOffset() === after) high = mid; else low = mid;
      }
      return high / 1000;
    }
    return t.getTime() / 1000;
  },
  web_utc_offset: function(epochSeconds) {
    return -new Date(epochSeconds * 1000).getTimezoneOffset() * 60;
  },
  web_zone_name__deps: ['$browser'],
  web_zone_name: function() {
    var zone = 'UTC';
    try { zone = Intl.DateTimeFormat().resolvedOptions().timeZone || 'UTC'; } catch (e) {}
    return browser.heap(zone);
  },

  // --- Calendars of named zones (an event's place), through Intl -------------
  // A zone of "" is the browser's own.
  $zoneClock: {
    formats: {},
    format: function(zone) {
      var key = zone || '';
      if (!this.formats[key]) {
        this.formats[key] = new Intl.DateTimeFormat('en-US', {
          timeZone: zone || undefined, hourCycle: 'h23', weekday: 'short', year: 'numeric', month: 'numeric',
          day: 'numeric', hour: 'numeric', minute: 'numeric', second: 'numeric',
        });
      }
      return this.formats[key];
    },
    known: function(zone) {
      try { this.format(zone); return true; } catch (e) { return false; }
    },
    // [year, month, day, hour, minute, second, weekday (1 = Sunday), yearDay, dst]
    fields: function(zone, epochSeconds) {
      var parts = {};
      this.format(zone).formatToParts(new Date(epochSeconds * 1000)).forEach(function(p) { parts[p.type] = p.value; });
      var year = Number(parts.year), month = Number(parts.month), day = Number(parts.day);
      var weekday = ['Sun', 'Mon', 'Tue', 'Wed', 'Thu', 'Fri', 'Sat'].indexOf(parts.weekday) + 1;
      var yearDay = Math.round((Date.UTC(year, month - 1, day) - Date.UTC(year, 0, 1)) / 86400000) + 1;
      var offset = this.offset(zone, epochSeconds);
      var standard = Math.min(this.offset(zone, Date.UTC(year, 0, 1) / 1000), this.offset(zone, Date.UTC(year, 6, 1) / 1000));
      return [year, month, day, Number(parts.hour) % 24, Number(parts.minute), Number(parts.second), weekday, yearDay,
              offset > standard ? 1 : 0];
    },
    // Seconds east of UTC.
    offset: function(zone, epochSeconds) {
      var whole = Math.floor(epochSeconds);
      var parts = {};
      this.format(zone).formatToParts(new Date(whole * 1000)).forEach(function(p) { parts[p.type] = p.value; });
      var wall = Date.UTC(Number(parts.year), Number(parts.month) - 1, Number(parts.day), Number(parts.hour) % 24,
                          Number(parts.minute), Number(parts.second)) / 1000;
      return wall - whole;
    },
    // A wall time to its instant: out-of-range fields roll over; a time a
    // forward change skips is the instant the clocks jumped; one seen twice
    // is its first.
    fromFields: function(zone, year, month, day, hour, minute, second) {
      var asUtc = Date.UTC(year, month - 1, day, hour, minute, second) / 1000;
      // The offsets a day either side: the wall time is one of theirs, both
      // (seen twice: the first) or, in a gap, neither.
      var before = this.offset(zone, asUtc - 86400), after = this.offset(zone, asUtc + 86400);
      var self = this;
      var found = [asUtc - before, asUtc - after].filter(function(t) { return t + self.offset(zone, t) === asUtc; });
      if (found.length) return Math.min.apply(null, found);
      // Skipped by a forward change: the first second on the later offset.
      var low = asUtc - after, high = asUtc - before;
      while (high - low > 1) {
        var mid = Math.floor((low + high) / 2);
        if (this.offset(zone, mid) === after) high = mid; else low = mid;
      }
      return high;
    },
    // "PST", "JST"; "+09" or "+0530" where the browser names none.
    names: {},
    abbreviation: function(zone, epochSeconds) {
      var name = 'UTC';
      try {
        var key = zone || '';
        if (!this.names[key]) {
          this.names[key] = new Intl.DateTimeFormat('en-US', { timeZone: zone || undefined, timeZoneName: 'short' });
        }
        this.names[key].formatToParts(new Date(epochSeconds * 1000))
          .forEach(function(p) { if (p.type === 'timeZoneName') name = p.value; });
      } catch (e) {}
      var m = /^GMT([+-])(\d{1,2})(?::(\d{2}))?$/.exec(name);
      if (m) name = m[1] + (m[2].length === 1 ? '0' : '') + m[2] + (m[3] || '');
      return name;
    },
  },
  web_zone_known__deps: ['$zoneClock'],
  web_zone_known: function(zonePtr) { return zoneClock.known(UTF8ToString(zonePtr)) ? 1 : 0; },
  web_zone_fields__deps: ['$zoneClock'],
  web_zone_fields: function(zonePtr, epochSeconds, out) {
    var fields = zoneClock.fields(UTF8ToString(zonePtr), epochSeconds);
    for (var i = 0; i < fields.length; ++i) HEAP32[(out >> 2) + i] = fields[i];
  },
  web_zone_from_fields__deps: ['$zoneClock'],
  web_zone_from_fields: function(zonePtr, year, month, day, hour, minute, second) {
    return zoneClock.fromFields(UTF8ToString(zonePtr), year, month, day, hour, minute, second);
  },
  web_zone_offset__deps: ['$zoneClock'],
  web_zone_offset: function(zonePtr, epochSeconds) { return zoneClock.offset(UTF8ToString(zonePtr), epochSeconds); },
  web_zone_abbreviation__deps: ['$zoneClock', '$browser'],
  web_zone_abbreviation: function(zonePtr, epochSeconds) {
    return browser.heap(zoneClock.abbreviation(UTF8ToString(zonePtr), epochSeconds));
  },

  // --- HTTP through fetch -----------------------------------------------------
  // Starts request `id`; its end comes back as web_http_done(id, status,
  // error, headers "name: value\n"..., body, body length).
  web_http_send__deps: ['$browser'],
  web_http_send: function(id, methodPtr, urlPtr, headersPtr, bodyPtr, bodyLength, timeoutMs) {
    var method = UTF8ToString(methodPtr);
    var headers = {};
    UTF8ToString(headersPtr).split('\n').forEach(function(line) {
      var colon = line.indexOf(':');
      if (colon > 0) headers[line.slice(0, colon)] = line.slice(colon + 1).trim();
    });
    var init = { method: method, headers: headers, credentials: 'same-origin' };
    if (bodyLength > 0) init.body = HEAPU8.slice(bodyPtr, bodyPtr + bodyLength);
    var controller = new AbortController();
    init.signal = controller.signal;
    var timedOut = false;
    var timer = setTimeout(function() { timedOut = true; controller.abort(); }, timeoutMs);
    browser.requests[id] = controller;
    var finish = function(status, error, headerText, bytes) {
      clearTimeout(timer);
      if (!browser.requests[id]) return;
      delete browser.requests[id];
      var body = _malloc(Math.max(1, bytes.length));
      HEAPU8.set(bytes, body);
      var errorPtr = browser.heap(error), headerPtr = browser.heap(headerText);
      _web_http_done(id, status, errorPtr, headerPtr, body, bytes.length);  // its end runs on the loop
      _free(errorPtr); _free(headerPtr); _free(body);
    };
    fetch(browser.onPageOrigin(UTF8ToString(urlPtr)), init).then(function(response) {
      var headerText = '';
      response.headers.forEach(function(value, name) { headerText += name + ': ' + value + '\n'; });
      return response.arrayBuffer().then(function(buffer) {
        finish(response.status, '', headerText, new Uint8Array(buffer));
      });
    }).catch(function(error) {
      var why = timedOut ? 'timeout' : (error && error.name === 'AbortError') ? 'cancelled' : 'no connection';
      finish(0, why, '', new Uint8Array(0));
    });
  },
  web_http_cancel__deps: ['$browser'],
  web_http_cancel: function(id) {
    var controller = browser.requests[id];
    if (!controller) return;
    delete browser.requests[id];
    controller.abort();
  },

  // --- Alerts: a plain overlay of the page ------------------------------------
  web_show_alert__deps: ['$browser'],
  web_show_alert: function(id, titlePtr, messagePtr, buttonsPtr) {
    var box = document.createElement('div');
    box.className = 'alert';
    box.dataset.alert = String(id);
    box.setAttribute('role', 'alertdialog');
    box.setAttribute('aria-modal', 'true');  // a screen reader stays in it, as a finger does
    var title = document.createElement('h2');
    title.textContent = UTF8ToString(titlePtr);
    var message = document.createElement('p');
    message.textContent = UTF8ToString(messagePtr);
    box.appendChild(title);
    box.appendChild(message);
    UTF8ToString(buttonsPtr).split('\n').forEach(function(label, index) {
      if (label === '') return;
      var button = document.createElement('button');
      button.textContent = label;
      button.onclick = function() { box.remove(); _web_alert_done(id, index + 1); _web_wake(); };
      box.appendChild(button);
    });
    document.body.appendChild(box);
  },
  web_dismiss_alert: function(id) {
    var box = document.querySelector('[data-alert="' + id + '"]');
    if (box) box.remove();
  },
  web_open_url: function(urlPtr) { window.open(UTF8ToString(urlPtr), '_blank', 'noopener'); },

  // --- The video player: a <video> over the canvas ----------------------------
  web_video_create: function(id) {
    var video = document.createElement('video');
    video.id = 'video-' + id;
    video.className = 'native';
    video.muted = true;  // what a browser lets play without a gesture
    video.playsInline = true;
    video.style.display = 'none';
    var report = function(what) { _web_video_event(id, what); _web_wake(); };
    video.onended = function() { report(1); };
    video.oncanplay = function() { report(0); };
    video.onerror = function() { report(2); };
    document.body.appendChild(video);
  },
  web_video_destroy: function(id) {
    var video = document.getElementById('video-' + id);
    if (video) { video.pause(); video.remove(); }
  },
  web_video_load: function(id, urlPtr) {
    var video = document.getElementById('video-' + id);
    if (video) video.src = UTF8ToString(urlPtr);
  },
  web_video_play: function(id) {
    var video = document.getElementById('video-' + id);
    if (video) video.play().catch(function() { _web_video_event(id, 2); _web_wake(); });
  },
  web_video_pause: function(id) {
    var video = document.getElementById('video-' + id);
    if (video) video.pause();
  },
  // Places it in CSS pixels of the page.
  web_video_place: function(id, x, y, w, h, alpha, visible) {
    var video = document.getElementById('video-' + id);
    if (!video) return;
    video.style.display = visible ? 'block' : 'none';
    video.style.left = x + 'px';
    video.style.top = y + 'px';
    video.style.width = w + 'px';
    video.style.height = h + 'px';
    video.style.opacity = String(alpha);
  },

  // --- Device information -----------------------------------------------------
  web_browser_name__deps: ['$browser'],
  web_browser_name: function() {
    var agent = navigator.userAgent;
    var names = [['Edg/', 'Edge'], ['Firefox/', 'Firefox'], ['Chrome/', 'Chrome'], ['Safari/', 'Safari']];
    for (var i = 0; i < names.length; ++i) {
      if (agent.indexOf(names[i][0]) >= 0) return browser.heap(names[i][1]);
    }
    return browser.heap('browser');
  },
  web_device_pixel_ratio: function() { return window.devicePixelRatio || 1; },

  // --- Input --------------------------------------------------------------------
  // Pointer events on the canvas, as web_touch(phase, id, x, y) in device
  // pixels: 0 began, 1 moved, 2 ended, 3 cancelled.
  web_listen_for_input: function() {
    var canvas = document.getElementById('screen');
    var down = {};
    var send = function(phase, event) {
      var ratio = window.devicePixelRatio || 1;
      var bounds = canvas.getBoundingClientRect();
      _web_touch(phase, event.pointerId, (event.clientX - bounds.left) * ratio, (event.clientY - bounds.top) * ratio);
    };
    canvas.addEventListener('pointerdown', function(event) {
      down[event.pointerId] = true;
      try { canvas.setPointerCapture(event.pointerId); } catch (e) {}
      send(0, event);
      event.preventDefault();
    });
    canvas.addEventListener('pointermove', function(event) { if (down[event.pointerId]) send(1, event); });
    canvas.addEventListener('pointerup', function(event) {
      if (!down[event.pointerId]) return;
      delete down[event.pointerId];
      send(2, event);
    });
    canvas.addEventListener('pointercancel', function(event) {
      if (!down[event.pointerId]) return;
      delete down[event.pointerId];
      send(3, event);
    });
    window.addEventListener('resize', function() { _web_wake(); });
    document.addEventListener('visibilitychange', function() { _web_visibility(document.hidden ? 0 : 1); });
    // Left for another page (or the back-forward cache), and back from it.
    window.addEventListener('pagehide', function() { _web_visibility(0); });
    window.addEventListener('pageshow', function() { _web_visibility(document.hidden ? 0 : 1); });
  },
  // The address's query as a JSON object of its texts (?a=1&b=x: {"a":"1","b":"x"}).
  web_launch_query__deps: ['$browser'],
  web_launch_query: function() {
    var query = {};
    new URLSearchParams(window.location.search).forEach(function(value, name) { query[name] = value; });
    return browser.heap(JSON.stringify(query));
  },
});
