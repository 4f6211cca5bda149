'use strict';
// Cloud code of the guard booking backend: one module per concept.
require('./lib/guarded').guardAllFunctions();

// What users may write directly.
require('./triggers/userRules');
require('./triggers/eventRules');
require('./triggers/installationRules');
require('./triggers/fileRules');
require('./triggers/passwordReset');
require('./triggers/offerRules');
require('./triggers/accountDeletion');
require('./triggers/cardCustomerRules');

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
require('./functions/attendance');
require('./functions/money');

// The administrator's.
require('./functions/administration');
