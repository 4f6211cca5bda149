'use strict';
// The user a session token belongs to, for the routes beside Parse Server
// that serve signed-in users only: the id, or null for a token that names
// no session or one that has expired.
async function userIdOfSession(Parse, token) {
  if (typeof token !== 'string' || !token || token.length > 200) return null;
  const session = await new Parse.Query('_Session').equalTo('sessionToken', token).first({ useMasterKey: true });
  const user = session && session.get('user');
  if (!user || (session.get('expiresAt') && session.get('expiresAt') < new Date())) return null;
  return user.id;
}

module.exports = { userIdOfSession };
