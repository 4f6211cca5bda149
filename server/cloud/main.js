'use strict';
// Cloud code of the guard booking backend: one module per concept.

// What users may write directly.
require('./triggers/userRules');
require('./triggers/eventRules');
require('./triggers/installationRules');
require('./triggers/fileRules');

// The app's functions.
require('./functions/accounts');
require('./functions/serviceArea');
require('./functions/events');
require('./functions/matching');
require('./functions/jobs');
require('./functions/ratings');
require('./functions/cards');
require('./functions/mailings');
require('./functions/badge');

// The administrator's.
require('./functions/administration');
