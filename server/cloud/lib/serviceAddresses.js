'use strict';
// The service's own mail addresses: the sender (MAIL_FROM), the support box
// (SUPPORT_EMAIL) and every other address of their domains. None of them
// may become an account's, or the service would mail itself as a user.
function addressOf(setting) {
  const text = String(setting || '').trim().toLowerCase();
  const bracketed = /<([^>]+)>/.exec(text);
  return bracketed ? bracketed[1].trim() : text;
}

function domainOf(address) {
  const at = address.lastIndexOf('@');
  return at < 0 ? '' : address.slice(at + 1).replace(/\.+$/, '');
}

function serviceAddress(email, settings = {}) {
  const address = addressOf(email);
  const own = [settings.MAIL_FROM, settings.SUPPORT_EMAIL].map(addressOf).filter(Boolean);
  const domains = new Set(own.map(domainOf).filter(Boolean));
  return own.includes(address) || domains.has(domainOf(address));
}

module.exports = { serviceAddress };
