// Push on the web device, the browser's side (its C++ side: relay_push.cpp),
// linked into guardapp.js with --js-library:
// - the app's badge through the Badging API, where the browser has it;
// - Web Push for while the page is closed: the browser's push subscription,
//   made with the backend's public key (the configuration parameter
//   "webPushKey") and handed to the backend for this device's token; where
//   the browser has no push service or the person refuses notifications,
//   nothing is subscribed and the relay alone serves;
// - a notification the person tapped, which the service worker hands to an
//   open page (service-worker.js), goes to the app; taps that come before
//   the app listens wait for it.
mergeInto(LibraryManager.library, {
  $browserPush__postset: 'browserPush.init();',
  $browserPush: {
    listening: false,
    taps: [],  // JSON texts of taps that came before the app listened
    init: function() {
      if (!('serviceWorker' in navigator)) return;
      navigator.serviceWorker.addEventListener('message', function(event) {
        var tapped = event.data && event.data.notificationTapped;
        if (!tapped || typeof tapped !== 'object') return;
        browserPush.taps.push(JSON.stringify(tapped));
        browserPush.flush();
      });
    },
    flush: function() {
      if (!browserPush.listening) return;
      while (browserPush.taps.length) {
        var text = browserPush.taps.shift();
        var length = lengthBytesUTF8(text) + 1;
        var at = _malloc(length);
        stringToUTF8(text, at, length);
        _web_push_tapped(at);
        _free(at);
      }
    },
    // The app's build settings, as the page put them into its file system.
    settings: function() {
      try {
        var all = JSON.parse(FS.readFile('/settings/app-settings.json', { encoding: 'utf8' }));
        return all[all.productionMode ? 'production' : 'development'] || null;
      } catch (e) {
        return null;
      }
    },
    // The backend's public Web Push key from the app's configuration; null
    // when there is none.
    publicKey: function() {
      var settings = browserPush.settings();
      if (!settings || !settings.serverUrl) return Promise.resolve(null);
      return fetch(settings.serverUrl + '/config', {
        headers: { 'X-Parse-Application-Id': settings.applicationId || '', 'X-Parse-REST-API-Key': settings.restKey || '' },
        credentials: 'same-origin',
      }).then(function(response) { return response.ok ? response.json() : null; })
        .then(function(config) {
          var key = config && config.params && config.params.webPushKey;
          return typeof key === 'string' && key ? key : null;
        });
    },
    keyBytes: function(base64url) {
      var text = atob(base64url.replace(/-/g, '+').replace(/_/g, '/') + '==='.slice((base64url.length + 3) % 4));
      var bytes = new Uint8Array(text.length);
      for (var i = 0; i < text.length; i++) bytes[i] = text.charCodeAt(i);
      return bytes;
    },
    sameKey: function(subscription, key) {
      var held = subscription.options && subscription.options.applicationServerKey;
      if (!held) return false;
      var a = new Uint8Array(held), b = browserPush.keyBytes(key);
      if (a.length !== b.length) return false;
      for (var i = 0; i < a.length; i++) if (a[i] !== b[i]) return false;
      return true;
    },
    // Subscribes this browser (asking the person first, once) and hands the
    // subscription to the backend; answers what became of it, in words.
    subscribe: function(token) {
      if (!window.isSecureContext || !('serviceWorker' in navigator) || !('PushManager' in window)
          || typeof Notification === 'undefined') {
        return Promise.resolve('no push service in this browser');
      }
      var asked = Notification.permission === 'default' ? Notification.requestPermission() : Promise.resolve(Notification.permission);
      return Promise.resolve(asked).then(function(permission) {
        if (permission !== 'granted') return 'notifications not allowed';
        return Promise.all([navigator.serviceWorker.ready, browserPush.publicKey()]).then(function(found) {
          var registration = found[0], key = found[1];
          if (!key) return 'no key in the configuration';
          return registration.pushManager.getSubscription().then(function(held) {
            if (held && browserPush.sameKey(held, key)) return held;
            var fresh = function() {
              return registration.pushManager.subscribe({ userVisibleOnly: true, applicationServerKey: browserPush.keyBytes(key) });
            };
            return held ? held.unsubscribe().then(fresh, fresh) : fresh();
          }).then(function(subscription) { return browserPush.handIn(token, subscription, 0); });
        });
      });
    },
    // Hands the subscription to the backend for the device token. The
    // backend takes it once the app's installation with that token exists,
    // which the app makes at the same time: a 404 is asked again a few times.
    handIn: function(token, subscription, tries) {
      return fetch(new URL('/webpush/' + encodeURIComponent(token), window.location.href).href, {
        method: 'PUT',
        headers: { 'Content-Type': 'application/json' },
        body: JSON.stringify(subscription.toJSON()),
        credentials: 'same-origin',
      }).then(function(response) {
        if (response.ok) return 'subscribed';
        if (response.status === 404 && tries < 5) {
          return new Promise(function(resolve) { setTimeout(resolve, 1000 << tries); }).then(function() {
            return browserPush.handIn(token, subscription, tries + 1);
          });
        }
        return 'refused by the backend (' + response.status + ')';
      });
    },
  },

  web_push_listen__deps: ['$browserPush'],
  web_push_listen: function() {
    browserPush.listening = true;
    browserPush.flush();
  },
  web_push_relay_url__deps: ['$browser'],
  web_push_relay_url: function() {
    return browser.heap(new URL('/relay', window.location.href).href);
  },
  web_push_subscribe__deps: ['$browserPush'],
  web_push_subscribe: function(tokenPtr) {
    var token = UTF8ToString(tokenPtr);
    browserPush.subscribe(token).then(function(outcome) {
      console.log('web push: ' + outcome);
    }, function(error) {
      console.log('web push: not subscribed (' + (error && error.name || error) + ')');
    });
  },
  web_push_set_badge: function(number) {
    try {
      if (number > 0 && navigator.setAppBadge) navigator.setAppBadge(number).catch(function() {});
      else if (number <= 0 && navigator.clearAppBadge) navigator.clearAppBadge().catch(function() {});
    } catch (e) {}
  },
  // A push the page handled: its notification, if the worker showed one
  // while the page was away, goes from the list.
  web_push_handled: function(seq) {
    if (!('serviceWorker' in navigator) || !navigator.serviceWorker.getRegistration) return;
    navigator.serviceWorker.getRegistration().then(function(registration) {
      if (!registration) return null;
      return registration.getNotifications({ tag: 'push-' + seq }).then(function(shown) {
        shown.forEach(function(notification) { notification.close(); });
      });
    }).catch(function() {});
  },
});
