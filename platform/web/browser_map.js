// The map view of the web device, linked into guardapp.js with --js-library
// and called from web_map_view.cpp (declared in browser_map_calls.hpp).
//
// Each map is a <div class="map"> over the screen's canvas holding a canvas
// of its own at the device's pixel ratio. It draws what the desktop's map
// draws without tiles: a plain Web Mercator grid (the tile edges) around the
// centre, the centre marked, and a pin per marker with its title and text
// beside it. One finger pans it, two pinch it (the point between them stays
// under them). What it shows is also written on the element, for a screen
// reader (aria-label) and for tests (data-center, data-zoom, data-markers).
mergeInto(LibraryManager.library, {
  $browserMap__postset: 'browserMap.init();',
  $browserMap: {
    maps: {},  // id -> the map's state
    ZOOM: 15,
    MIN_ZOOM: 3,
    MAX_ZOOM: 19,
    EASE_MS: 300,
    init: function() {},
    // Web Mercator world pixels (256 a tile at zoom 0) of a place.
    world: function(lat, lon, zoom) {
      var size = 256 * Math.pow(2, zoom);
      var clamped = Math.max(-85.05112878, Math.min(85.05112878, lat)) * Math.PI / 180;
      return {
        x: (lon + 180) / 360 * size,
        y: (1 - Math.log(Math.tan(clamped) + 1 / Math.cos(clamped)) / Math.PI) / 2 * size,
      };
    },
    place: function(point, zoom) {
      var size = 256 * Math.pow(2, zoom);
      var n = Math.PI - 2 * Math.PI * point.y / size;
      var lon = point.x / size * 360 - 180;
      lon = ((lon + 180) % 360 + 360) % 360 - 180;
      return { lat: 180 / Math.PI * Math.atan(0.5 * (Math.exp(n) - Math.exp(-n))), lon: lon };
    },
    describe: function(map) {
      var element = map.element;
      element.dataset.center = map.lat.toFixed(6) + ',' + map.lon.toFixed(6);
      element.dataset.zoom = map.zoom.toFixed(2);
      element.dataset.markers = JSON.stringify(map.markers);
      var names = map.markers.map(function(m) { return [m.title, m.text].filter(Boolean).join(', '); });
      element.setAttribute('aria-label', names.length ? 'Map: ' + names.join('; ') : 'Map');
    },
    redraw: function(map) {
      browserMap.describe(map);
      if (map.frame) return;
      map.frame = requestAnimationFrame(function() {
        map.frame = 0;
        browserMap.paint(map);
      });
    },
    paint: function(map) {
      var width = map.element.clientWidth, height = map.element.clientHeight;
      var ratio = window.devicePixelRatio || 1;
      var canvas = map.canvas;
      if (canvas.width !== Math.round(width * ratio)) canvas.width = Math.round(width * ratio);
      if (canvas.height !== Math.round(height * ratio)) canvas.height = Math.round(height * ratio);
      var g = canvas.getContext('2d');
      if (!g) return;
      g.setTransform(ratio, 0, 0, ratio, 0, 0);
      g.fillStyle = 'rgb(236,232,222)';
      g.fillRect(0, 0, width, height);

      // The tile edges of the zoom shown as the grid.
      var centre = browserMap.world(map.lat, map.lon, map.zoom);
      var originX = width / 2 - centre.x, originY = height / 2 - centre.y;
      var cell = 256 * Math.pow(2, map.zoom - Math.floor(map.zoom));
      g.strokeStyle = 'rgb(205,200,188)';
      g.lineWidth = 1;
      g.beginPath();
      var first = function(origin) { var f = origin % cell; return f < 0 ? f + cell : f; };
      for (var x = first(originX); x < width; x += cell) { g.moveTo(x, 0); g.lineTo(x, height); }
      for (var y = first(originY); y < height; y += cell) { g.moveTo(0, y); g.lineTo(width, y); }
      g.stroke();

      // The centre.
      g.strokeStyle = 'rgb(90,90,90)';
      g.beginPath();
      g.moveTo(width / 2 - 8, height / 2); g.lineTo(width / 2 + 8, height / 2);
      g.moveTo(width / 2, height / 2 - 8); g.lineTo(width / 2, height / 2 + 8);
      g.stroke();

      // Pins with their titles and texts.
      map.markers.forEach(function(marker) {
        var p = browserMap.world(marker.lat, marker.lon, map.zoom);
        var at = { x: p.x + originX, y: p.y + originY };
        g.beginPath();
        g.moveTo(at.x, at.y);
        g.lineTo(at.x - 7, at.y - 14);
        g.arc(at.x, at.y - 18, 8, Math.PI * 5 / 6, Math.PI / 6);
        g.closePath();
        g.fillStyle = 'rgb(220,50,50)';
        g.strokeStyle = 'rgb(120,20,20)';
        g.fill();
        g.stroke();
        var room = width - (at.x + 10) - 4;
        g.fillStyle = 'black';
        g.font = '13px sans-serif';
        if (marker.title) g.fillText(browserMap.fit(g, marker.title, room), at.x + 10, at.y - 14);
        g.fillStyle = 'rgb(70,70,70)';
        g.font = '11px sans-serif';
        if (marker.text) g.fillText(browserMap.fit(g, marker.text, room), at.x + 10, at.y);
      });
      g.fillStyle = 'rgb(120,120,120)';
      g.font = '11px sans-serif';
      g.textAlign = 'right';
      g.fillText('offline map', width - 4, height - 4);
      g.textAlign = 'start';
    },
    // A text cut to a width with an ellipsis, in the context's font.
    fit: function(g, text, width) {
      if (g.measureText(text).width <= width) return text;
      var shown = text;
      while (shown.length > 1 && g.measureText(shown + '\u2026').width > width) shown = shown.slice(0, -1);
      return shown.replace(/[\s,]+$/, '') + '\u2026';
    },
    // Moves the centre by a distance in CSS pixels.
    pan: function(map, dx, dy) {
      var c = browserMap.world(map.lat, map.lon, map.zoom);
      var to = browserMap.place({ x: c.x - dx, y: c.y - dy }, map.zoom);
      map.lat = to.lat;
      map.lon = to.lon;
    },
    // Zooms by `steps` (a doubling each) about a point of the element.
    zoomAbout: function(map, steps, px, py) {
      var zoom = Math.max(browserMap.MIN_ZOOM, Math.min(browserMap.MAX_ZOOM, map.zoom + steps));
      var half = { x: map.element.clientWidth / 2, y: map.element.clientHeight / 2 };
      var c = browserMap.world(map.lat, map.lon, map.zoom);
      var under = { x: c.x + px - half.x, y: c.y + py - half.y };
      var f = Math.pow(2, zoom - map.zoom);
      var to = browserMap.place({ x: under.x * f - (px - half.x), y: under.y * f - (py - half.y) }, zoom);
      map.zoom = zoom;
      map.lat = to.lat;
      map.lon = to.lon;
    },
    listen: function(map) {
      var element = map.element;
      var down = {};
      var local = function(event) {
        var bounds = element.getBoundingClientRect();
        return { x: event.clientX - bounds.left, y: event.clientY - bounds.top };
      };
      var pair = function() {
        var ids = Object.keys(down);
        if (ids.length < 2) return null;
        var a = down[ids[0]], b = down[ids[1]];
        return { mid: { x: (a.x + b.x) / 2, y: (a.y + b.y) / 2 }, distance: Math.hypot(a.x - b.x, a.y - b.y) };
      };
      element.addEventListener('pointerdown', function(event) {
        down[event.pointerId] = local(event);
        map.ease = null;
        try { element.setPointerCapture(event.pointerId); } catch (e) {}
        event.preventDefault();
      });
      element.addEventListener('pointermove', function(event) {
        if (!(event.pointerId in down)) return;
        var before = pair();
        var last = down[event.pointerId];
        var now = local(event);
        down[event.pointerId] = now;
        var after = pair();
        if (before && after) {
          if (before.distance > 0 && after.distance > 0) {
            browserMap.zoomAbout(map, Math.log2(after.distance / before.distance), before.mid.x, before.mid.y);
          }
          browserMap.pan(map, after.mid.x - before.mid.x, after.mid.y - before.mid.y);
        } else if (!before) {
          browserMap.pan(map, now.x - last.x, now.y - last.y);
        }
        browserMap.redraw(map);
        event.preventDefault();
      });
      var up = function(event) { delete down[event.pointerId]; };
      element.addEventListener('pointerup', up);
      element.addEventListener('pointercancel', up);
      element.addEventListener('wheel', function(event) {
        var at = local(event);
        browserMap.zoomAbout(map, event.deltaY < 0 ? 0.5 : -0.5, at.x, at.y);
        browserMap.redraw(map);
        event.preventDefault();
      }, { passive: false });
    },
    step: function(map) {
      var ease = map.ease;
      if (!ease) return;
      var t = Math.min(1, (performance.now() - ease.start) / browserMap.EASE_MS);
      var s = t < 0.5 ? 2 * t * t : 1 - Math.pow(-2 * t + 2, 2) / 2;  // in and out
      map.lat = ease.from.lat + (ease.to.lat - ease.from.lat) * s;
      map.lon = ease.from.lon + (ease.to.lon - ease.from.lon) * s;
      browserMap.redraw(map);
      if (t < 1) {
        requestAnimationFrame(function() { browserMap.step(map); });
      } else {
        map.ease = null;
      }
    },
  },

  web_map_create__deps: ['$browserMap'],
  web_map_create: function(id) {
    var element = document.createElement('div');
    element.id = 'map-' + id;
    element.className = 'map';
    element.setAttribute('role', 'img');
    element.style.cssText = 'position:absolute;display:none;overflow:hidden;touch-action:none;z-index:1;';
    var canvas = document.createElement('canvas');
    canvas.style.cssText = 'display:block;width:100%;height:100%;';
    element.appendChild(canvas);
    document.body.appendChild(element);
    var map = { element: element, canvas: canvas, lat: 0, lon: 0, zoom: browserMap.ZOOM, markers: [], ease: null, frame: 0 };
    browserMap.maps[id] = map;
    browserMap.listen(map);
    browserMap.redraw(map);
  },
  web_map_destroy__deps: ['$browserMap'],
  web_map_destroy: function(id) {
    var map = browserMap.maps[id];
    if (!map) return;
    if (map.frame) cancelAnimationFrame(map.frame);
    map.ease = null;
    map.element.remove();
    delete browserMap.maps[id];
  },
  // In CSS pixels of the page.
  web_map_place__deps: ['$browserMap'],
  web_map_place: function(id, x, y, w, h, alpha, visible) {
    var map = browserMap.maps[id];
    if (!map) return;
    var style = map.element.style;
    style.display = visible && w > 0 && h > 0 ? 'block' : 'none';
    style.left = x + 'px';
    style.top = y + 'px';
    style.width = w + 'px';
    style.height = h + 'px';
    style.opacity = String(alpha);
    // A map faded out takes no touches meant for what lies under it.
    style.pointerEvents = alpha > 0.01 ? 'auto' : 'none';
    browserMap.redraw(map);
  },
  web_map_center__deps: ['$browserMap'],
  web_map_center: function(id, lat, lon, animated) {
    var map = browserMap.maps[id];
    if (!map || !isFinite(lat) || !isFinite(lon)) return;
    if (!animated) {
      map.ease = null;
      map.lat = lat;
      map.lon = lon;
      browserMap.redraw(map);
      return;
    }
    map.ease = { from: { lat: map.lat, lon: map.lon }, to: { lat: lat, lon: lon }, start: performance.now() };
    browserMap.step(map);
  },
  web_map_add_marker__deps: ['$browserMap'],
  web_map_add_marker: function(id, lat, lon, titlePtr, textPtr) {
    var map = browserMap.maps[id];
    if (!map || !isFinite(lat) || !isFinite(lon)) return;
    map.markers.push({ lat: lat, lon: lon, title: UTF8ToString(titlePtr), text: UTF8ToString(textPtr) });
    browserMap.redraw(map);
  },
  web_map_remove_markers__deps: ['$browserMap'],
  web_map_remove_markers: function(id) {
    var map = browserMap.maps[id];
    if (!map) return;
    map.markers = [];
    browserMap.redraw(map);
  },
});
