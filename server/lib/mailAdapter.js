'use strict';
// Parse Server's e-mail adapter on top of the Mailer: password reset and
// address verification mails go the same way as the cloud code's mails.
const { MailAdapter } = require('parse-server/lib/Adapters/Email/MailAdapter');
const { VERIFICATION_KIND } = require('./mailer');

class OutboxMailAdapter extends MailAdapter {
  constructor(mailer) {
    super();
    this.mailer = mailer;
  }

  sendMail({ to, subject, text }) {
    return this.mailer.send({ to, subject, text, kind: 'mail' });
  }

  sendPasswordResetEmail({ link, appName, user }) {
    const name = [user.get('firstName'), user.get('lastName')].filter(Boolean).join(' ');
    return this.mailer.send({
      kind: 'passwordreset',
      to: user.get('email') || user.get('username'),
      subject: `Reset your ${appName} password`,
      text: `Hello${name ? ' ' + name : ''},\n\n`
        + `Someone asked to reset the password of your ${appName} account.\n`
        + `To choose a new password, open this link:\n\n${link}\n\n`
        + 'If it was not you, ignore this message; your password stays as it is.\n',
    });
  }

  sendVerificationEmail({ link, appName, user }) {
    const name = String(user.get('firstName') || '').replace(/[\u0000-\u001f\u007f]/g, ' ').trim();
    return this.mailer.send({
      kind: VERIFICATION_KIND,
      to: user.get('email'),
      subject: `Confirm your e-mail for ${appName}`,
      text: `Hello${name ? ' ' + name : ''},\n\n`
        + `Welcome to ${appName}. Please confirm your e-mail address by opening this link:\n\n${link}\n\n`
        + 'Until you do, we send you no other mail: no order or job confirmations, no password resets.\n'
        + 'If you did not sign up, ignore this message; nothing more will come.\n',
    });
  }
}

module.exports = { OutboxMailAdapter };
