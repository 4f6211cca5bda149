'use strict';
// How long a first or a last name of an account may be (UTF-16 units, as
// the app's text fields and JavaScript count them).
const NAME_LENGTH = 100;

module.exports = { NAME_LENGTH };
