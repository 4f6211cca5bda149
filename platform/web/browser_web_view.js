// The web view of the web device, linked into guardapp.js with --js-library
// and called from web_view.cpp (declared in browser_web_view_calls.hpp).
//
// Each view is an <iframe> inside a <div class="web-view"> that clips it to
// the screen's canvas: the frame stands where the control stands, the div
// shows only its part on the canvas. The page runs sandboxed (scripts, no
// origin of its own): it cannot reach the app's storage or the app. A page
// loaded by its text gets the page's origin for addresses on the backend's
// origin as the settings name it (as browser_library.js does for fetches),
// so its scripts come from the server that served the app.
mergeInto(LibraryManager.library, {
  $browserWebView: {
    views: {},  // id -> {box, frame}
    onPageOrigin: function(html) {
      var from = Module['backendOrigin'];
      if (!from) return html;
      return html.split(from + '/').join(window.location.origin + '/');
    },
  },

  web_page_view_create__deps: ['$browserWebView'],
  web_page_view_create: function(id) {
    var box = document.createElement('div');
    box.id = 'web-view-' + id;
    box.className = 'web-view';
    box.style.cssText = 'position:absolute;display:none;overflow:hidden;z-index:1;';
    var frame = document.createElement('iframe');
    frame.setAttribute('sandbox', 'allow-scripts');
    frame.setAttribute('title', 'Web page');
    frame.style.cssText = 'position:absolute;border:0;margin:0;padding:0;background:#fff;';
    box.appendChild(frame);
    document.body.appendChild(box);
    browserWebView.views[id] = { box: box, frame: frame };
  },
  web_page_view_destroy__deps: ['$browserWebView'],
  web_page_view_destroy: function(id) {
    var view = browserWebView.views[id];
    if (!view) return;
    view.box.remove();
    delete browserWebView.views[id];
  },
  // In CSS pixels of the page; clipped to the canvas.
  web_page_view_place__deps: ['$browserWebView'],
  web_page_view_place: function(id, x, y, w, h, alpha, visible) {
    var view = browserWebView.views[id];
    if (!view) return;
    var canvas = document.getElementById('screen');
    var screen = canvas ? canvas.getBoundingClientRect() : { left: 0, top: 0, right: innerWidth, bottom: innerHeight };
    var left = Math.max(x, screen.left), top = Math.max(y, screen.top);
    var right = Math.min(x + w, screen.right), bottom = Math.min(y + h, screen.bottom);
    var box = view.box.style;
    if (!visible || alpha <= 0 || right <= left || bottom <= top) {
      box.display = 'none';
      return;
    }
    box.display = 'block';
    box.left = left + 'px';
    box.top = top + 'px';
    box.width = (right - left) + 'px';
    box.height = (bottom - top) + 'px';
    box.opacity = String(alpha);
    var frame = view.frame.style;
    frame.left = (x - left) + 'px';
    frame.top = (y - top) + 'px';
    frame.width = w + 'px';
    frame.height = h + 'px';
  },
  web_page_view_load_url__deps: ['$browserWebView'],
  web_page_view_load_url: function(id, urlPtr) {
    var view = browserWebView.views[id];
    if (!view) return;
    view.frame.removeAttribute('srcdoc');
    view.frame.src = UTF8ToString(urlPtr);
  },
  web_page_view_load_html__deps: ['$browserWebView'],
  web_page_view_load_html: function(id, htmlPtr) {
    var view = browserWebView.views[id];
    if (view) view.frame.srcdoc = browserWebView.onPageOrigin(UTF8ToString(htmlPtr));
  },
});
