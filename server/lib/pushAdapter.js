'use strict';
// Parse Server's push adapter: hands each push to the relay instead of a
// platform push service, and reports it as transmitted.
const { PushAdapter } = require('parse-server/lib/Adapters/Push/PushAdapter');

class RelayPushAdapter extends PushAdapter {
  constructor(relay) {
    super();
    this.relay = relay;
  }

  getValidPushTypes() {
    return ['ios', 'android'];
  }

  async send(body, installations) {
    const devices = installations
      .filter((installation) => installation.deviceToken)
      .map((installation) => ({
        deviceToken: installation.deviceToken,
        deviceType: installation.deviceType,
        installationId: installation.installationId,
        userId: installation.user?.objectId,
        // A badge of "Increment" has already been resolved per device here.
        badge: installation.badge,
      }));
    if (devices.length) await this.relay.record(body.data || {}, devices);
    return installations.map((installation) => ({
      device: { deviceToken: installation.deviceToken, deviceType: installation.deviceType },
      transmitted: Boolean(installation.deviceToken),
    }));
  }
}

module.exports = { RelayPushAdapter };
