// The accessible mirror of the screen: beside the canvas, in the layer of
// the text entry elements (browser_inputs.js), an element for each button,
// text and field shown, in reading order and where it stands, transparent,
// for a screen reader to read. Activating a mirrored button (a screen
// reader's double tap is a click) presses it through web_mirror_press
// (web_device.cpp).
mergeInto(LibraryManager.library, {
  $pageMirror: {
    made: {},  // "role name #n" -> the element made for it, kept while it stays
  },

  // entries: JSON [{role: 'button' | 'heading' | 'text' | 'field', name, control, disabled, x, y, w, h}]
  // in reading order, CSS pixels.
  web_mirror_update__deps: ['$pageInputs', '$pageMirror'],
  web_mirror_update: function(entriesPtr) {
    var entries;
    try { entries = JSON.parse(UTF8ToString(entriesPtr)); } catch (e) { return; }
    if (!Array.isArray(entries)) return;
    var root = pageInputs.root();
    var made = {};
    var seen = {};
    var wanted = [];
    entries.forEach(function(entry, index) {
      var element;
      if (entry.role === 'field') {
        element = pageInputs.elements[entry.control];
        if (!element) return;
      } else {
        var key = entry.role + ' ' + entry.name;
        seen[key] = (seen[key] || 0) + 1;
        key += ' #' + seen[key];
        element = pageMirror.made[key];
        if (!element) {
          element = document.createElement(entry.role === 'button' ? 'button' : 'div');
          element.className = 'mirrored';
          if (entry.role === 'heading') {
            element.setAttribute('role', 'heading');
            element.setAttribute('aria-level', '1');
          }
          if (entry.role === 'button') {
            element.type = 'button';
            element.addEventListener('click', function() {
              _web_mirror_press(Number(element.dataset.index));
              _web_wake();
            });
          }
          element.textContent = entry.name;
        }
        made[key] = element;
        if (entry.role === 'button') element.disabled = !!entry.disabled;  // read as dimmed, takes no click
        element.dataset.index = String(index);
        element.style.left = entry.x + 'px';
        element.style.top = entry.y + 'px';
        element.style.width = Math.max(1, entry.w) + 'px';
        element.style.height = Math.max(1, entry.h) + 'px';
      }
      wanted.push(element);
    });
    // Into reading order, never moving the element that has the focus (it
    // would lose it): what stands before it goes behind instead.
    var cursor = root.firstChild;
    wanted.forEach(function(element) {
      if (cursor === element) { cursor = cursor.nextSibling; return; }
      if (element === document.activeElement && element.parentNode === root) {
        while (cursor && cursor !== element) {
          var next = cursor.nextSibling;
          root.appendChild(cursor);
          cursor = next;
        }
        cursor = element.nextSibling;
        return;
      }
      root.insertBefore(element, cursor);
    });
    // What is no longer shown goes; the entry elements stay (hidden by
    // their placement), behind the rest.
    for (var key in pageMirror.made) {
      if (!made[key]) pageMirror.made[key].remove();
    }
    pageMirror.made = made;
  },
});
