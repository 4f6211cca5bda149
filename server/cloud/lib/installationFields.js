'use strict';
// The fields a device may write on its installation, each with its type and
// size; any other field is refused.
const FIELD_RULES = {
  deviceType: (value) => value === 'ios' || value === 'android',
  deviceToken: (value) => typeof value === 'string' && value.length >= 1 && value.length <= 512,
  installationId: (value) => typeof value === 'string' && value.length <= 64,
  badge: (value) => Number.isInteger(value) && value >= 0 && value <= 100000,
  pushType: (value) => value === 'gcm' || value === 'fcm',
  GCMSenderId: (value) => typeof value === 'string' && value.length <= 40,
  deviceName: (value) => typeof value === 'string' && value.length <= 200,
  deviceModel: (value) => typeof value === 'string' && value.length <= 200,
  appIdentifier: (value) => typeof value === 'string' && value.length <= 200,
  appName: (value) => typeof value === 'string' && value.length <= 200,
  appVersion: (value) => typeof value === 'string' && value.length <= 40,
  parseVersion: (value) => typeof value === 'string' && value.length <= 40,
  localeIdentifier: (value) => typeof value === 'string' && value.length <= 40,
  timeZone: (value) => typeof value === 'string' && value.length <= 60,
  channels: (value) => Array.isArray(value) && value.length === 0,
  user: () => true,
  ACL: () => true,
};

// What is wrong with the given fields (name -> value), or null.
function fieldRefusal(fields) {
  for (const [field, value] of Object.entries(fields)) {
    if (value === undefined || value === null) continue;
    const rule = FIELD_RULES[field];
    if (!rule) return `${field} is not a field of an installation`;
    if (!rule(value)) return `${field} has the wrong type or is too long`;
  }
  return null;
}

module.exports = { fieldRefusal };
