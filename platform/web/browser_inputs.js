// The page's text entry elements over the canvas, and what the browser
// tells of the phone's keyboard; linked into guardapp.js with --js-library
// beside browser_library.js. Called from C++ (browser_input_calls.hpp);
// what a person does in an element goes back through web_input_event
// (page_inputs.cpp).
mergeInto(LibraryManager.library, {
  $pageInputs__postset: 'pageInputs.init();',
  $pageInputs: {
    layer: null,     // the elements' layer over the canvas (the accessible mirror's root)
    elements: {},    // id -> <input> or <textarea>
    init: function() {
      if (typeof document === 'undefined') return;
      // A phone's keyboard covers the page instead of shrinking it: the
      // app's screen keeps its scale and lifts itself where it needs to.
      var viewport = document.querySelector('meta[name="viewport"]');
      if (viewport && viewport.content.indexOf('interactive-widget') < 0) {
        viewport.content += ', interactive-widget=resizes-visual';
      }
      var style = document.createElement('style');
      style.textContent =
        '#page-mirror { position: fixed; inset: 0; overflow: hidden; pointer-events: none; z-index: 1; }\n' +
        '#page-mirror .mirrored { position: absolute; margin: 0; padding: 0; border: 0; overflow: hidden;' +
        ' background: transparent; color: transparent; font-size: 1px; white-space: nowrap; pointer-events: none; }\n' +
        '.app-input { position: absolute; box-sizing: border-box; margin: 0; padding: 0 2px; outline: none;' +
        ' pointer-events: auto; font-family: "Roboto-Thin", sans-serif; line-height: normal; resize: none;' +
        ' -webkit-appearance: none; appearance: none; border-radius: 0; }\n' +
        '.app-input::placeholder { color: var(--hint); opacity: 1; }\n' +
        '.app-input.plain { background: transparent; border: 0; }\n' +
        '.app-input.framed { background: #fff; border: 1px solid #9a9a9a; border-radius: 4px; }\n';
      document.head.appendChild(style);
      if (window.visualViewport) {
        // The app asks for the keyboard's height again at the next frame
        // (once it runs: the page may resize before the app has started).
        window.visualViewport.addEventListener('resize', function() { if (runtimeInitialized) _web_wake(); });
      }
    },
    root: function() {
      if (!pageInputs.layer) {
        var layer = document.createElement('div');
        layer.id = 'page-mirror';
        document.body.appendChild(layer);
        pageInputs.layer = layer;
      }
      return pageInputs.layer;
    },
    ours: function(element) { return !!element && element.classList && element.classList.contains('app-input'); },
    colour: function(r, g, b, a) {
      var unit = function(v) { return Math.max(0, Math.min(1, v)); };
      return 'rgba(' + Math.round(unit(r) * 255) + ',' + Math.round(unit(g) * 255) + ',' +
             Math.round(unit(b) * 255) + ',' + unit(a) + ')';
    },
    report: function(id, phase, element, handOver) {
      var length = lengthBytesUTF8(element.value) + 1;
      var text = _malloc(length);
      stringToUTF8(element.value, text, length);
      _web_input_event(id, phase, text, handOver ? 1 : 0);  // the app hears it on its loop
      _free(text);
    },
  },

  web_input_create__deps: ['$pageInputs'],
  web_input_create: function(id, multiline) {
    var element = document.createElement(multiline ? 'textarea' : 'input');
    element.id = 'input-' + id;
    element.className = 'app-input framed';
    if (!multiline) element.type = 'text';
    element.style.display = 'none';
    element.setAttribute('autocapitalize', 'off');
    element.spellcheck = false;
    element.addEventListener('focus', function() { pageInputs.report(id, 0, element, false); });
    element.addEventListener('input', function() {
      if (element.dataset.digits === '1') {
        var digits = element.value.replace(/[^0-9]/g, '');
        if (digits !== element.value) element.value = digits;
      }
      pageInputs.report(id, 1, element, false);
    });
    element.addEventListener('blur', function(event) {
      pageInputs.report(id, 2, element, pageInputs.ours(event.relatedTarget));
    });
    if (!multiline) {
      element.addEventListener('keydown', function(event) {
        if (event.key !== 'Enter' || event.isComposing) return;
        event.preventDefault();
        pageInputs.report(id, 3, element, false);
      });
    }
    pageInputs.elements[id] = element;
    pageInputs.root().appendChild(element);
  },
  web_input_destroy__deps: ['$pageInputs'],
  web_input_destroy: function(id) {
    var element = pageInputs.elements[id];
    if (!element) return;
    delete pageInputs.elements[id];
    element.remove();
  },
  web_input_set_text__deps: ['$pageInputs'],
  web_input_set_text: function(id, textPtr) {
    var element = pageInputs.elements[id];
    if (element) element.value = UTF8ToString(textPtr);
  },
  web_input_text__deps: ['$pageInputs', '$browser'],
  web_input_text: function(id) {
    var element = pageInputs.elements[id];
    return browser.heap(element ? element.value : '');
  },
  web_input_set_placeholder__deps: ['$pageInputs'],
  web_input_set_placeholder: function(id, textPtr) {
    var element = pageInputs.elements[id];
    if (!element) return;
    var text = UTF8ToString(textPtr);
    element.placeholder = text;
    // The placeholder names the field for a screen reader too.
    if (text) element.setAttribute('aria-label', text); else element.removeAttribute('aria-label');
  },
  // keyboard: 0 default, 1 e-mail, 2 digits, 3 numbers and punctuation.
  web_input_set_kind__deps: ['$pageInputs'],
  web_input_set_kind: function(id, secure, keyboard) {
    var element = pageInputs.elements[id];
    if (!element || element.tagName !== 'INPUT') return;
    var kinds = [
      { type: 'text', inputmode: 'text', autocomplete: 'off' },
      { type: 'email', inputmode: 'email', autocomplete: 'email' },
      { type: 'text', inputmode: 'numeric', autocomplete: 'off', pattern: '[0-9]*' },
      { type: 'tel', inputmode: 'tel', autocomplete: 'tel' },
    ];
    var kind = kinds[keyboard] || kinds[0];
    if (secure) kind = { type: 'password', inputmode: kind.inputmode, autocomplete: 'current-password', pattern: kind.pattern };
    element.type = kind.type;
    element.setAttribute('inputmode', kind.inputmode);
    element.setAttribute('autocomplete', kind.autocomplete);
    if (kind.pattern) element.setAttribute('pattern', kind.pattern); else element.removeAttribute('pattern');
    element.dataset.digits = keyboard === 2 ? '1' : '0';
    element.setAttribute('autocorrect', keyboard === 0 && !secure ? 'on' : 'off');
    element.setAttribute('autocapitalize', keyboard === 0 && !secure ? 'sentences' : 'off');
  },
  web_input_set_return_key__deps: ['$pageInputs'],
  web_input_set_return_key: function(id, labelPtr) {
    var element = pageInputs.elements[id];
    if (!element) return;
    var label = UTF8ToString(labelPtr).toLowerCase();
    var known = ['enter', 'done', 'go', 'next', 'previous', 'search', 'send'];
    element.setAttribute('enterkeyhint', known.indexOf(label) >= 0 ? label : 'enter');
  },
  web_input_set_editable__deps: ['$pageInputs'],
  web_input_set_editable: function(id, editable) {
    var element = pageInputs.elements[id];
    if (element) element.readOnly = !editable;
  },
  // align: 0 left, 1 centre, 2 right.
  web_input_style__deps: ['$pageInputs'],
  web_input_style: function(id, fontPixels, r, g, b, a, align, hasBackground) {
    var element = pageInputs.elements[id];
    if (!element) return;
    element.style.fontSize = Math.max(1, fontPixels) + 'px';
    element.style.color = pageInputs.colour(r, g, b, a);
    element.style.caretColor = pageInputs.colour(r, g, b, 1);
    element.style.setProperty('--hint', pageInputs.colour(r, g, b, a * 0.62));
    element.style.textAlign = ['left', 'center', 'right'][align] || 'left';
    element.classList.toggle('framed', !!hasBackground);
    element.classList.toggle('plain', !hasBackground);
  },
  web_input_place__deps: ['$pageInputs'],
  web_input_place: function(id, x, y, w, h, alpha, visible) {
    var element = pageInputs.elements[id];
    if (!element) return;
    element.style.left = x + 'px';
    element.style.top = y + 'px';
    element.style.width = Math.max(0, w) + 'px';
    element.style.height = Math.max(0, h) + 'px';
    element.style.opacity = String(alpha);
    // Wholly transparent, it takes no touch (it is fading in or out).
    element.style.pointerEvents = alpha > 0 ? 'auto' : 'none';
    if (!visible && document.activeElement === element) element.blur();
    element.style.display = visible ? 'block' : 'none';
    if (visible && element.dataset.focusWanted === '1') {
      delete element.dataset.focusWanted;
      element.focus({ preventScroll: true });
    }
  },
  web_input_focus__deps: ['$pageInputs'],
  web_input_focus: function(id, focused) {
    var element = pageInputs.elements[id];
    if (!element) return;
    if (!focused) {
      delete element.dataset.focusWanted;
      if (document.activeElement === element) element.blur();
      return;
    }
    // Not shown yet: it takes the focus when it is.
    if (element.style.display === 'none') { element.dataset.focusWanted = '1'; return; }
    element.focus({ preventScroll: true });
  },
  web_inputs_blur__deps: ['$pageInputs'],
  web_inputs_blur: function() {
    var focused = document.activeElement;
    if (pageInputs.ours(focused)) focused.blur();
    for (var id in pageInputs.elements) delete pageInputs.elements[id].dataset.focusWanted;
  },
  web_viewport_reading: function(out) {
    var coarse = !!(window.matchMedia && window.matchMedia('(pointer: coarse)').matches);
    var visual = window.visualViewport;
    var layout = window.innerHeight;
    var values = [coarse ? 1 : 0, layout, visual ? visual.height : layout, visual ? visual.offsetTop : 0,
                  window.devicePixelRatio || 1];
    for (var i = 0; i < values.length; ++i) HEAPF64[(out >> 3) + i] = values[i];
  },
});
