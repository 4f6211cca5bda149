// What the web device keeps across visits, linked into guardapp.js with
// --js-library (its C++ side: web_credential_store.cpp).
//
// - The documents folder (/documents) is the browser's IndexedDB through
//   Emscripten's IDBFS: read in before the app starts, written back a moment
//   after each change under it and at once when the page is hidden or left.
// - The saved secrets are AES-GCM ciphertexts (with their IVs) in an
//   IndexedDB store of their own, under a 256-bit key made by Web Crypto as
//   not extractable and kept in IndexedDB as a CryptoKey object: its bytes
//   never reach script, a file or a log. The secrets are decrypted before
//   the app starts and handed to it once; each change is encrypted and
//   written behind, in the order made.
mergeInto(LibraryManager.library, {
  $browserStorage__deps: ['$FS', '$IDBFS', '$PATH'],
  $browserStorage__postset: 'browserStorage.init();',
  $browserStorage: {
    documents: '/documents',
    database: 'guardapp-credentials',
    syncing: false,
    again: false,
    timer: null,
    secrets: null,   // account -> secret, until the app takes them
    key: null,       // the CryptoKey, once read or made
    writes: null,    // the chain of pending writes
    init: function() {
      addOnPreRun(function() {
        addRunDependency('documents');
        FS.mkdir(browserStorage.documents);
        FS.mount(IDBFS, {}, browserStorage.documents);
        FS.syncfs(true, function(error) {
          if (error) console.log('documents: not read from this browser\'s storage (' + error + ')');
          browserStorage.watchDocuments();
          removeRunDependency('documents');
        });
        addRunDependency('credentials');
        browserStorage.readSecrets().then(function(secrets) {
          browserStorage.secrets = secrets;
        }, function(error) {
          console.log('credentials: none read (' + (error && error.name || error) + ')');
          browserStorage.secrets = {};
        }).then(function() { removeRunDependency('credentials'); });
      });
      var flush = function() { browserStorage.syncNow(); };
      window.addEventListener('pagehide', flush);
      document.addEventListener('visibilitychange', function() { if (document.hidden) flush(); });
    },

    // --- The documents folder -----------------------------------------------
    under: function(path) {
      var root = browserStorage.documents;
      return typeof path === 'string' && (path === root || path.indexOf(root + '/') === 0);
    },
    // Every change under the folder (a file written and closed, removed,
    // renamed, a folder made or removed) asks for a sync shortly after.
    watchDocuments: function() {
      var wrap = function(name, touches) {
        var original = FS[name];
        FS[name] = function() {
          var result = original.apply(FS, arguments);
          if (touches.apply(null, arguments)) browserStorage.syncSoon();
          return result;
        };
      };
      var pathOf = function(target) {
        return typeof target === 'string' ? PATH.normalize(FS.cwd() + '/' + target).replace(/^\/\//, '/') : target;
      };
      var named = function(path) { return browserStorage.under(pathOf(path)); };
      wrap('close', function(stream) {
        var writing = (stream.flags & 3) !== 0;  // O_WRONLY or O_RDWR
        return writing && browserStorage.under(stream.path);
      });
      wrap('unlink', named);
      wrap('rmdir', named);
      wrap('mkdir', named);
      wrap('rename', function(from, to) { return named(from) || named(to); });
    },
    syncSoon: function() {
      if (browserStorage.timer !== null) return;
      browserStorage.timer = setTimeout(function() {
        browserStorage.timer = null;
        browserStorage.syncNow();
      }, 200);
    },
    // One sync at a time; a change during one is written by the next.
    syncNow: function() {
      if (browserStorage.timer !== null) {
        clearTimeout(browserStorage.timer);
        browserStorage.timer = null;
      }
      if (browserStorage.syncing) {
        browserStorage.again = true;
        return;
      }
      browserStorage.syncing = true;
      FS.syncfs(false, function(error) {
        if (error) console.log('documents: not written to this browser\'s storage (' + error + ')');
        browserStorage.syncing = false;
        if (browserStorage.again) {
          browserStorage.again = false;
          browserStorage.syncNow();
        }
      });
    },

    // --- The saved secrets --------------------------------------------------
    usable: function() {
      return typeof indexedDB !== 'undefined' && window.isSecureContext && !!(window.crypto && crypto.subtle);
    },
    request: function(request) {
      return new Promise(function(resolve, reject) {
        request.onsuccess = function() { resolve(request.result); };
        request.onerror = function() { reject(request.error); };
      });
    },
    open: function() {
      var request = indexedDB.open(browserStorage.database, 1);
      request.onupgradeneeded = function() {
        request.result.createObjectStore('key');
        request.result.createObjectStore('secrets');
      };
      return browserStorage.request(request);
    },
    // Runs `work(store)` in a transaction on one store; resolves with what
    // the work's request answered once the transaction is done.
    inStore: function(name, mode, work) {
      return browserStorage.open().then(function(db) {
        return new Promise(function(resolve, reject) {
          var transaction = db.transaction(name, mode);
          var answer = browserStorage.request(work(transaction.objectStore(name)));
          transaction.oncomplete = function() { db.close(); answer.then(resolve, reject); };
          transaction.onabort = transaction.onerror = function() { db.close(); reject(transaction.error); };
        });
      });
    },
    // The key of this browser's profile, made on first use.
    theKey: function() {
      if (browserStorage.key) return Promise.resolve(browserStorage.key);
      return browserStorage.inStore('key', 'readonly', function(store) { return store.get('secrets'); })
        .then(function(found) {
          if (found) return found;
          return crypto.subtle.generateKey({ name: 'AES-GCM', length: 256 }, false, ['encrypt', 'decrypt'])
            .then(function(made) {
              return browserStorage.inStore('key', 'readwrite', function(store) { return store.put(made, 'secrets'); })
                .then(function() { return made; });
            });
        })
        .then(function(key) { browserStorage.key = key; return key; });
    },
    readSecrets: function() {
      if (!browserStorage.usable()) return Promise.resolve({});
      var names, sealed;
      return browserStorage.inStore('secrets', 'readonly', function(store) { return store.getAllKeys(); })
        .then(function(keys) {
          names = keys;
          return browserStorage.inStore('secrets', 'readonly', function(store) { return store.getAll(); });
        })
        .then(function(values) {
          sealed = values;
          return names.length ? browserStorage.theKey() : null;
        })
        .then(function(key) {
          var secrets = {};
          return Promise.all(names.map(function(account, i) {
            var entry = sealed[i];
            return crypto.subtle.decrypt({ name: 'AES-GCM', iv: entry.iv }, key, entry.ciphertext)
              .then(function(plain) { secrets[account] = new TextDecoder().decode(plain); },
                    function() { console.log('credentials: one saved secret could not be read and is left out'); });
          })).then(function() { return secrets; });
        });
    },
    // The writes run one after the other, in the order asked.
    queue: function(step) {
      var previous = browserStorage.writes || Promise.resolve();
      browserStorage.writes = previous.then(step).catch(function(error) {
        console.log('credentials: a change was not kept (' + (error && error.name || error) + ')');
      });
    },
  },

  // JSON of the secrets read before the start ({} when none); handed out
  // once: the page keeps no copy after.
  web_credentials_take__deps: ['$browserStorage'],
  web_credentials_take: function() {
    var secrets = browserStorage.secrets || {};
    browserStorage.secrets = null;
    var text = JSON.stringify(secrets);
    var length = lengthBytesUTF8(text) + 1;
    var at = _malloc(length);
    stringToUTF8(text, at, length);
    return at;
  },
  // Encrypts and keeps the secret; 0 when this page cannot keep one (no
  // IndexedDB or Web Crypto, as outside a secure context).
  web_credential_save__deps: ['$browserStorage'],
  web_credential_save: function(accountAt, secretAt) {
    if (!browserStorage.usable()) return 0;
    var account = UTF8ToString(accountAt);
    var plain = new TextEncoder().encode(UTF8ToString(secretAt));
    browserStorage.queue(function() {
      return browserStorage.theKey().then(function(key) {
        var iv = crypto.getRandomValues(new Uint8Array(12));
        return crypto.subtle.encrypt({ name: 'AES-GCM', iv: iv }, key, plain).then(function(ciphertext) {
          plain.fill(0);
          return browserStorage.inStore('secrets', 'readwrite', function(store) {
            return store.put({ iv: iv, ciphertext: ciphertext }, account);
          });
        });
      });
    });
    return 1;
  },
  // Writes the documents folder back now (after the app's suspend).
  web_documents_sync__deps: ['$browserStorage'],
  web_documents_sync: function() { browserStorage.syncNow(); },
  // A new random UUID (version 4, lower case): the installation's id.
  web_new_uuid__deps: ['$browserStorage'],
  web_new_uuid: function() {
    var bytes = crypto.getRandomValues(new Uint8Array(16));
    bytes[6] = (bytes[6] & 0x0f) | 0x40;
    bytes[8] = (bytes[8] & 0x3f) | 0x80;
    var hex = Array.prototype.map.call(bytes, function(b) { return (b + 0x100).toString(16).slice(1); }).join('');
    var text = hex.slice(0, 8) + '-' + hex.slice(8, 12) + '-' + hex.slice(12, 16) + '-' + hex.slice(16, 20) + '-' +
               hex.slice(20);
    var at = _malloc(text.length + 1);
    stringToUTF8(text, at, text.length + 1);
    return at;
  },
  web_credential_remove__deps: ['$browserStorage'],
  web_credential_remove: function(accountAt) {
    if (!browserStorage.usable()) return;
    var account = UTF8ToString(accountAt);
    browserStorage.queue(function() {
      return browserStorage.inStore('secrets', 'readwrite', function(store) { return store.delete(account); });
    });
  },
});
