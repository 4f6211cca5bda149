// Offline stand-in of the maps JavaScript library, for development only:
// served by the local backend at MAPS_LIBRARY_URL + "/maps/api/js" so that
// the service-area page draws without internet. It implements the calls
// that page makes and no more: google.maps.LatLng, LatLngBounds, Map (with
// its options, mapTypes.set and setMapTypeId), MapTypeId, StyledMapType and
// Rectangle. It draws, in a canvas filling the map's element, a plain
// background in the map type's land colour (with the styles' saturation and
// lightness for all features applied), each rectangle with its stroke and
// fill, centred and zoomed as asked (Web Mercator, 256-pixel world at zoom
// 0). Dragging pans when the map is draggable; the wheel zooms when
// scrollwheel is on; a double click zooms unless disabled.
(function () {
  'use strict';

  var WORLD = 256;
  var LAND = { roadmap: '#e5e3df', terrain: '#e4e0d4', satellite: '#4a5a45', hybrid: '#4a5a45' };
  var MIN_ZOOM = 0;
  var MAX_ZOOM = 21;

  function LatLng(lat, lng) {
    this.latitude = Math.max(-85.05112878, Math.min(85.05112878, Number(lat)));
    this.longitude = Number(lng);
  }
  LatLng.prototype.lat = function () { return this.latitude; };
  LatLng.prototype.lng = function () { return this.longitude; };

  function LatLngBounds(sw, ne) { this.sw = sw; this.ne = ne; }
  LatLngBounds.prototype.getSouthWest = function () { return this.sw; };
  LatLngBounds.prototype.getNorthEast = function () { return this.ne; };

  var MapTypeId = { ROADMAP: 'roadmap', SATELLITE: 'satellite', HYBRID: 'hybrid', TERRAIN: 'terrain' };

  function StyledMapType(styles, options) {
    this.styles = Array.isArray(styles) ? styles : [];
    this.name = options && options.name;
  }

  // --- Colours -----------------------------------------------------------------
  function rgbOf(hex) {
    var n = parseInt(hex.slice(1), 16);
    return [(n >> 16) & 255, (n >> 8) & 255, n & 255];
  }
  function hexOf(rgb) {
    return '#' + rgb.map(function (v) {
      var s = Math.round(Math.max(0, Math.min(255, v))).toString(16);
      return s.length < 2 ? '0' + s : s;
    }).join('');
  }
  function toHsl(rgb) {
    var r = rgb[0] / 255, g = rgb[1] / 255, b = rgb[2] / 255;
    var max = Math.max(r, g, b), min = Math.min(r, g, b), l = (max + min) / 2, h = 0, s = 0;
    if (max !== min) {
      var d = max - min;
      s = l > 0.5 ? d / (2 - max - min) : d / (max + min);
      h = max === r ? (g - b) / d + (g < b ? 6 : 0) : max === g ? (b - r) / d + 2 : (r - g) / d + 4;
      h /= 6;
    }
    return [h, s, l];
  }
  function toRgb(hsl) {
    var h = hsl[0], s = hsl[1], l = hsl[2];
    if (s === 0) return [l * 255, l * 255, l * 255];
    var q = l < 0.5 ? l * (1 + s) : l + s - l * s, p = 2 * l - q;
    function channel(t) {
      if (t < 0) t += 1;
      if (t > 1) t -= 1;
      if (t < 1 / 6) return p + (q - p) * 6 * t;
      if (t < 1 / 2) return q;
      if (t < 2 / 3) return p + (q - p) * (2 / 3 - t) * 6;
      return p;
    }
    return [channel(h + 1 / 3) * 255, channel(h) * 255, channel(h - 1 / 3) * 255];
  }
  // A styler's saturation or lightness (-100..100) moves the value towards 0
  // or towards 1 by that share.
  function shift(value, amount) {
    var a = Math.max(-100, Math.min(100, Number(amount) || 0)) / 100;
    return a < 0 ? value * (1 + a) : value + (1 - value) * a;
  }
  // The land colour of a map type: the styles that apply to every feature
  // (no featureType, or "all"/"landscape", and no labels-only element).
  function landColour(type) {
    var base = typeof type === 'string' ? (LAND[type] || LAND.roadmap) : LAND.roadmap;
    if (!(type instanceof StyledMapType)) return base;
    var hsl = toHsl(rgbOf(base));
    type.styles.forEach(function (style) {
      var feature = style && style.featureType;
      var element = style && style.elementType;
      if (feature && feature !== 'all' && feature.indexOf('landscape') !== 0) return;
      if (element && element !== 'all' && element !== 'geometry' && element.indexOf('geometry.fill') !== 0) return;
      (style.stylers || []).forEach(function (styler) {
        if ('saturation' in styler) hsl[1] = shift(hsl[1], styler.saturation);
        if ('lightness' in styler) hsl[2] = shift(hsl[2], styler.lightness);
      });
    });
    return hexOf(toRgb(hsl));
  }

  // --- Projection ----------------------------------------------------------------
  function worldPoint(latLng, zoom) {
    var size = WORLD * Math.pow(2, zoom);
    var sin = Math.sin((latLng.lat() * Math.PI) / 180);
    return {
      x: ((latLng.lng() + 180) / 360) * size,
      y: (0.5 - Math.log((1 + sin) / (1 - sin)) / (4 * Math.PI)) * size,
    };
  }
  function latLngOf(point, zoom) {
    var size = WORLD * Math.pow(2, zoom);
    var n = Math.PI - (2 * Math.PI * point.y) / size;
    return new LatLng((180 / Math.PI) * Math.atan(0.5 * (Math.exp(n) - Math.exp(-n))), (point.x / size) * 360 - 180);
  }

  // --- The map ---------------------------------------------------------------------
  function Map(element, options) {
    var o = options || {};
    var map = this;
    this.element = element;
    this.center = o.center instanceof LatLng ? o.center : new LatLng(0, 0);
    this.zoom = Math.max(MIN_ZOOM, Math.min(MAX_ZOOM, Number(o.zoom) || 0));
    this.typeId = o.mapTypeId || MapTypeId.ROADMAP;
    this.overlays = [];
    this.types = {};
    this.mapTypes = { set: function (id, type) { map.types[id] = type; map.draw(); } };
    this.canvas = document.createElement('canvas');
    this.canvas.style.display = 'block';
    this.canvas.style.width = '100%';
    this.canvas.style.height = '100%';
    element.appendChild(this.canvas);
    this.listen(o);
    window.addEventListener('resize', function () { map.draw(); });
    this.draw();
  }

  Map.prototype.setMapTypeId = function (id) { this.typeId = id; this.draw(); };

  Map.prototype.add = function (overlay) { this.overlays.push(overlay); this.draw(); };

  Map.prototype.zoomBy = function (step) {
    var zoom = Math.max(MIN_ZOOM, Math.min(MAX_ZOOM, this.zoom + step));
    if (zoom !== this.zoom) { this.zoom = zoom; this.draw(); }
  };

  Map.prototype.listen = function (o) {
    var map = this;
    if (o.draggable !== false) {
      var last = null;
      this.canvas.addEventListener('pointerdown', function (e) { last = { x: e.clientX, y: e.clientY }; });
      window.addEventListener('pointerup', function () { last = null; });
      this.canvas.addEventListener('pointermove', function (e) {
        if (!last) return;
        var c = worldPoint(map.center, map.zoom);
        map.center = latLngOf({ x: c.x - (e.clientX - last.x), y: c.y - (e.clientY - last.y) }, map.zoom);
        last = { x: e.clientX, y: e.clientY };
        map.draw();
      });
    }
    if (o.scrollwheel !== false) {
      this.canvas.addEventListener('wheel', function (e) { e.preventDefault(); map.zoomBy(e.deltaY < 0 ? 1 : -1); });
    }
    if (!o.disableDoubleClickZoom) {
      this.canvas.addEventListener('dblclick', function () { map.zoomBy(1); });
    }
  };

  Map.prototype.draw = function () {
    var width = this.element.clientWidth || 0;
    var height = this.element.clientHeight || 0;
    var ratio = window.devicePixelRatio || 1;
    this.canvas.width = Math.round(width * ratio);
    this.canvas.height = Math.round(height * ratio);
    var g = this.canvas.getContext('2d');
    if (!g) return;
    g.setTransform(ratio, 0, 0, ratio, 0, 0);
    g.globalAlpha = 1;
    g.fillStyle = landColour(this.types[this.typeId] || this.typeId);
    g.fillRect(0, 0, width, height);
    var centre = worldPoint(this.center, this.zoom);
    var zoom = this.zoom;
    function screen(latLng) {
      var p = worldPoint(latLng, zoom);
      return { x: p.x - centre.x + width / 2, y: p.y - centre.y + height / 2 };
    }
    this.overlays.forEach(function (overlay) { overlay.paint(g, screen); });
    g.globalAlpha = 1;
    g.fillStyle = 'rgba(0,0,0,0.45)';
    g.font = '10px sans-serif';
    g.fillText('Offline map stand-in', 4, height - 4);
  };

  // --- Rectangles -------------------------------------------------------------------
  function Rectangle(options) {
    this.options = options || {};
    if (this.options.map instanceof Map) this.options.map.add(this);
  }

  Rectangle.prototype.paint = function (g, screen) {
    var o = this.options;
    var bounds = o.bounds;
    if (!(bounds instanceof LatLngBounds)) return;
    var sw = screen(bounds.getSouthWest());
    var ne = screen(bounds.getNorthEast());
    var x = Math.min(sw.x, ne.x), y = Math.min(sw.y, ne.y);
    var w = Math.abs(ne.x - sw.x), h = Math.abs(sw.y - ne.y);
    g.globalAlpha = o.fillOpacity === undefined ? 0.3 : Number(o.fillOpacity);
    g.fillStyle = o.fillColor || '#000000';
    g.fillRect(x, y, w, h);
    var weight = o.strokeWeight === undefined ? 3 : Number(o.strokeWeight);
    if (weight > 0) {
      g.globalAlpha = o.strokeOpacity === undefined ? 1 : Number(o.strokeOpacity);
      g.strokeStyle = o.strokeColor || '#000000';
      g.lineWidth = weight;
      g.strokeRect(x, y, w, h);
    }
  };

  window.google = window.google || {};
  window.google.maps = {
    LatLng: LatLng, LatLngBounds: LatLngBounds, Map: Map, MapTypeId: MapTypeId,
    StyledMapType: StyledMapType, Rectangle: Rectangle,
  };
}());
